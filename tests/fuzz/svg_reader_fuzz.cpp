// Fuzz target: arbitrary bytes as an SVG drawing, read into hot spots. Markup of any shape must
// end in hot spots, warnings or an ESvgError, never a crash, a hang or a huge allocation; what
// was read, written again, must read back to as many hot spots.
#include <vistrel/authoring/SvgExport.h>
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/Vistrel.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt SVG's own complaints about the fuzzed markup would drown the fuzzer's output.
    qputenv("QT_LOGGING_RULES", "qt.svg=false");
    // Never destroyed: Qt's own statics may go first at exit.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TSvgDrawing drawing;
    TSvgImportOptions options;
    // A fixed picture keeps a fuzzed drawing size from asking for a huge picture.
    options.PictureSize = QSize(64, 48);
    try {
        drawing = ReadSvgDrawing(input, options);
    } catch (const ESvgError&) {
        return 0;
    }
    TVistrel control(nullptr);
    control.SetBounds(0, 0, 64, 48);
    AddHotSpots(control, drawing.HotSpots);
    const QByteArray svg = WriteSvgDrawing(control);
    try {
        const TSvgDrawing again = ReadSvgDrawing(svg);
        // A hot spot the hit test never hits is left out of the export.
        if (again.HotSpots.size() > drawing.HotSpots.size()) {
            std::fprintf(stderr, "%lld hot spots read, %lld read back\n", static_cast<long long>(drawing.HotSpots.size()),
                         static_cast<long long>(again.HotSpots.size()));
            std::abort();
        }
    } catch (const ESvgError& e) {
        std::fprintf(stderr, "the export does not read back: %s\n", e.what());
        std::abort();
    }
    return 0;
}
