// The control's full paint and its pointer feedback, each against the floor of the pixels it
// must move in the same run.
#include "Vistrel.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Pointer notifications reachable without Qt's event dispatch.
struct TBenchVistrel : TVistrel {
    using TVistrel::TVistrel;
    using TVistrel::MouseMove;
};

QImage Photo(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) row[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255);
    }
    return image;
}

// A star-like polygon of N vertices inside the cell (L, T, S, S).
TPoints Star(double L, double T, double S, int N)
{
    TPoints points;
    const double cx = L + S / 2, cy = T + S / 2;
    for (int i = 0; i < N; ++i) {
        const double a = 2 * M_PI * i / N;
        const double r = S / 2 * (0.75 + 0.2 * std::sin(5 * a));
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

// A W x H control over a W x H picture with Count clipped polygon hot spots laid out on a
// grid; the first Long ones have Vertices + 1 vertices, the rest Vertices.
std::unique_ptr<TBenchVistrel> MakeMap(int W, int H, int Count, int Vertices, int Long)
{
    auto c = std::make_unique<TBenchVistrel>(nullptr);
    c->SetTransparent(false);
    c->SetBounds(0, 0, W, H);
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(Count) * W / H)));
    const int rows = (Count + columns - 1) / columns;
    const double cell = std::min(double(W) / columns, double(H) / rows);
    for (int i = 0; i < Count; ++i) {
        THotSpot* s = c->HotSpots()->Add();
        s->SetShapeType(stPolygon);
        s->SetPoints(Star((i % columns) * cell, (i / columns) * cell, cell, Vertices + (i < Long)));
        s->SetClipped(true);
    }
    TBitmap bitmap;
    bitmap.MutableImage() = Photo(W, H);
    bitmap.Modified();
    TPicture picture;
    picture.Assign(&bitmap);
    c->SetPicture(&picture);
    return c;
}

// The quiz map: 400 x 407, 34 polygons, 1,688 vertices (22 of 50 and 12 of 49).
std::unique_ptr<TBenchVistrel> QuizMap()
{
    return MakeMap(400, 407, 34, 49, 22);
}

QPoint Centre(const THotSpot& S)
{
    return S.GetBounds().center();
}

void BM_FloorDrawImage(benchmark::State& state)
{
    const QImage source = Photo(400, 407);
    QImage target(400, 407, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_FloorDrawImage)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state)
{
    auto c = QuizMap();
    if (state.range(0)) {  // a quiz under way: some answered, one hovered
        for (int i = 0; i < 34; i += 5) c->HotSpots()->Items(i)->SetDown(true);
        c->SetHoverIndex(3);
    }
    for (auto _ : state) c->Repaint();
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Copying the two hot spots' rectangles once: the least a change of hot spot must do.
void BM_FloorCopyTwoRects(benchmark::State& state)
{
    auto c = QuizMap();
    const QRect a = c->HotSpots()->Items(0)->GetBounds(), b = c->HotSpots()->Items(1)->GetBounds();
    const QImage source = Photo(400, 407);
    QImage target(400, 407, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(a.topLeft(), source, a);
        p.drawImage(b.topLeft(), source, b);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_FloorCopyTwoRects)->Unit(benchmark::kMicrosecond);

// Alternates between the first two hot spots, which the hit test from the top reaches last.
void PointerMove(benchmark::State& state, TBenchVistrel& c)
{
    const QPoint a = Centre(*c.HotSpots()->Items(0)), b = Centre(*c.HotSpots()->Items(1));
    c.Repaint();
    bool onA = false;
    for (auto _ : state) {
        const QPoint p = onA ? b : a;
        c.MouseMove(0, p.x(), p.y());
        onA = !onA;
    }
    if (c.HoverIndex() == -1) state.SkipWithError("the moves found no hot spot");
}

void BM_PointerMove(benchmark::State& state)
{
    auto c = QuizMap();
    PointerMove(state, *c);
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

// A 3840 x 2160 picture with 1,000 polygon hot spots of 50 vertices.
void BM_LargeFullPaint(benchmark::State& state)
{
    auto c = MakeMap(3840, 2160, 1000, 50, 0);
    for (auto _ : state) c->Repaint();
}
BENCHMARK(BM_LargeFullPaint)->Unit(benchmark::kMillisecond);

void BM_LargePointerMove(benchmark::State& state)
{
    auto c = MakeMap(3840, 2160, 1000, 50, 0);
    PointerMove(state, *c);
}
BENCHMARK(BM_LargePointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
