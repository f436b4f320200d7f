// Reading an SVG drawing into hot spots, on the quiz map written as SVG (its picture and 34
// countries), beside the floor of merely showing the drawing with Qt SVG; and writing it.
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/SvgExport.h>
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/Vistrel.h>

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct TFixture {
    TMapDocument Quiz;
    QByteArray Svg;
};

// The quiz map as a drawing: its 34 paths and the picture's size, checked once.
TFixture& Fixture()
{
    static TFixture* fixture = [] {
        auto* f = new TFixture;
        f->Quiz.Open(QStringLiteral(QUIZ_FORM));
        f->Svg = WriteSvgDrawing(*f->Quiz.Control());
        const TSvgDrawing read = ReadSvgDrawing(f->Svg);
        if (read.HotSpots.size() != 34 || read.Size != QSize(400, 407) || f->Svg.count("<path ") != 34) {
            std::fprintf(stderr, "svg_bench: the fixture is not the quiz map (%lld hot spots, %d x %d)\n",
                         static_cast<long long>(read.HotSpots.size()), read.Size.width(), read.Size.height());
            std::exit(1);
        }
        return f;
    }();
    return *fixture;
}

// What import-svg does before writing the form: the drawing read and its hot spots made.
void BM_ImportSvg(benchmark::State& State)
{
    const QByteArray& svg = Fixture().Svg;
    for (auto _ : State) {
        TVistrel control(nullptr);
        control.SetBounds(0, 0, 400, 407);
        AddHotSpots(control, ReadSvgDrawing(svg).HotSpots);
        benchmark::DoNotOptimize(control.HotSpots()->Count());
    }
}
BENCHMARK(BM_ImportSvg)->Unit(benchmark::kMillisecond);

// The floor: Qt SVG reading the same drawing and painting it once, as a viewer would.
void BM_QtSvgShowFloor(benchmark::State& State)
{
    const QByteArray& svg = Fixture().Svg;
    for (auto _ : State) {
        QSvgRenderer renderer(svg);
        QImage image(renderer.defaultSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.render(&painter);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QtSvgShowFloor)->Unit(benchmark::kMillisecond);

void BM_ExportSvg(benchmark::State& State)
{
    const TVistrel& control = *Fixture().Quiz.Control();
    for (auto _ : State) benchmark::DoNotOptimize(WriteSvgDrawing(control).size());
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
