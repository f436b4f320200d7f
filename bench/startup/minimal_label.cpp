// The floor for the start-up figures: a minimal Qt Widgets program that shows one label, with
// the same first-paint probe as the programs measured beside it.
#include <vistrel/widgets/FirstPaintProbe.h>

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Corvella"));
    if (TFirstPaintProbe::Requested()) new TFirstPaintProbe(&label);
    label.show();
    return app.exec();
}
