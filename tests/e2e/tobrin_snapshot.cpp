// tobrin_snapshot X Y OUT.png: renders the demo window offscreen with the pointer moved to
// (X, Y) of the photograph (or nowhere for -1 -1) and writes what the photograph control shows:
// the picture the end-to-end test compares the real screen with.
#include <vistrel/graphics/ImageBytes.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/widgets/Application.h>
#include "uTobrin.h"

#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tobrin_snapshot X Y OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!Form1) return 1;
    Form1->Show();
    const QPoint at(std::atoi(argv[1]), std::atoi(argv[2]));
    if (at.x() >= 0) {
        TVistrelLite* c = Form1->Vistrel1;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), c->mapToGlobal(QPointF(at)), Qt::NoButton, {}, {});
        QApplication::sendEvent(c, &move);
    }
    const QImage shown = Form1->Vistrel1->Surface().convertToFormat(QImage::Format_RGB32);
    const QByteArray png = EncodeImage(shown, "PNG");
    return !png.isEmpty() && WriteWholeFile(QString::fromLocal8Bit(argv[3]), png).isEmpty() ? 0 : 1;
}
