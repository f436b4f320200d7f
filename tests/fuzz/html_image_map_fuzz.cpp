// Fuzz target: arbitrary bytes as an HTML page with an image map, read into hot spots. Markup
// of any shape must end in areas, warnings or "no map", never a crash; what was read must write
// back to a map that reads again to as many areas.
#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/LooksFit.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/control/Vistrel.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics may go first at exit.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    THtmlImageMap map;
    try {
        map = ReadHtmlImageMap(input);
    } catch (const ENoImageMap&) {
        return 0;
    }
    TVistrel control(nullptr);
    control.SetName(QStringLiteral("Map"));
    // The writer asks the control for its answer at every pixel it covers: a small control
    // keeps that from outweighing the reading, which is what the fuzzer is after.
    control.SetWidth(64);
    control.SetHeight(64);
    AddHotSpots(control, map.Areas);
    // An area too large for any look makes a map no form can hold; saving it is refused.
    try {
        RefuseLooksTooLarge(control);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    const THtmlImageMap again = ReadHtmlImageMap(WriteHtmlImageMap(control, THtmlPageOptions{QStringLiteral("map.png")}));
    // A polygon the hit test never hits (all on one line, say) is left out of the export.
    if (again.Areas.size() > map.Areas.size() || !again.Warnings.isEmpty()) {
        std::fprintf(stderr, "%lld areas read, %lld read back, warnings: %s\n",
                     static_cast<long long>(map.Areas.size()), static_cast<long long>(again.Areas.size()),
                     qPrintable(again.Warnings.join(QLatin1Char('\n'))));
        std::abort();
    }
    return 0;
}
