// HotSpotEditor: draws, traces and edits the hot spots of a picture control's map.
#include "EditorWindow.h"

#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/FirstPaintProbe.h>

#include <QStringList>

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    // Where QSettings keeps what is remembered between runs (the wand's settings).
    QCoreApplication::setOrganizationName(QStringLiteral("Vistrel"));
    QCoreApplication::setApplicationName(QStringLiteral("HotSpotEditor"));
    Application->Initialize();
    Application->SetTitle(QStringLiteral("HotSpotEditor"));
    TEditorWindow window;
    if (TFirstPaintProbe::Requested()) new TFirstPaintProbe(&window);
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) window.OpenFile(arguments.at(1));
    return QApplication::exec();
}
