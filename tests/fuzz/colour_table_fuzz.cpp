// Fuzz target: arbitrary bytes as a colour table, and what it reads traced over a small map.
// Any text must end in rows or an EColourTable naming the file, never a crash; every row read
// has a name, a colour or a point (not both), and lines in file order; tracing with the rows
// gives at most one hot spot per name.
#include <vistrel/authoring/ColourTable.h>
#include <vistrel/authoring/MapTracer.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Four flat regions, two of one colour, and a line.
QImage SmallMap()
{
    QImage map(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            map.setPixel(x, y, x == 8 ? qRgb(0, 0, 0) : (x < 8) == (y < 6) ? qRgb(255, 0, 0) : qRgb(0, 128, 255));
    return map;
}

[[noreturn]] void Fail(const char* What, int Line)
{
    std::fprintf(stderr, "%s (line %d)\n", What, Line);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<TColourTableRow> rows;
    try {
        rows = ReadColourTable(input, QStringLiteral("fuzz.csv"));
    } catch (const EColourTable& e) {
        if (!e.Message().startsWith(QLatin1String("fuzz.csv: "))) Fail("an error that does not name the file", 0);
        return 0;
    }
    std::set<QString> names;
    int line = 0;
    for (const TColourTableRow& row : rows) {
        if (row.Name.isEmpty()) Fail("a row without a name", row.Line);
        if (row.Colour.has_value() == row.At.has_value()) Fail("a row with both or neither of colour and point", row.Line);
        if (row.Line <= line) Fail("rows out of file order", row.Line);
        line = row.Line;
        names.insert(row.Name);
    }
    TMapTraceOptions options;
    options.Tolerance = int(size % 64);
    const TTracedMap map = TraceMap(SmallMap(), &rows, options);
    if (map.Regions.size() > names.size()) Fail("more hot spots than names", 0);
    return 0;
}
