// HotSpotEditor: draws, traces and edits the hot spots of a picture control's map.
#include "EditorWindow.h"

#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/FirstPaintProbe.h>

#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    // Where QSettings keeps what is remembered between runs (the wand's settings), and where the
    // recovery copies go (the data folder's Vistrel/HotSpotEditor).
    QCoreApplication::setOrganizationName(QStringLiteral("Vistrel"));
    QCoreApplication::setApplicationName(QStringLiteral("HotSpotEditor"));
    Application->Initialize();
    Application->SetTitle(QStringLiteral("HotSpotEditor"));
    // The editor has no main form: closing its window ends it.
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws, traces and edits the hot spots of a map."));
    parser.addHelpOption();
    const QCommandLineOption recoverySeconds(
        QStringLiteral("recovery-seconds"),
        QStringLiteral("Seconds between recovery copies of an edited map (default 60)."), QStringLiteral("seconds"));
    parser.addOption(recoverySeconds);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A picture or a form file to open."));
    parser.process(QCoreApplication::arguments());

    TEditorWindow window;
    if (parser.isSet(recoverySeconds)) {
        bool ok = false;
        const int seconds = parser.value(recoverySeconds).toInt(&ok);
        if (!ok || seconds < 1 || seconds > 24 * 3600) parser.showHelp(2);
        window.SetRecoveryInterval(seconds * 1000);
    }
    if (TFirstPaintProbe::Requested()) new TFirstPaintProbe(&window);
    window.show();
    const bool recovered = window.OfferRecovery();
    if (!recovered && !parser.positionalArguments().isEmpty()) window.OpenFile(parser.positionalArguments().front());
    return QApplication::exec();
}
