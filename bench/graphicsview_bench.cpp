// The control against the plain Qt way of building the same map (Graphics View at its
// defaults) and against the floor of the pixels each must move, every figure measured until
// the window's backing store shows the result. CPU time is the process's: Qt hands large image
// conversions to its thread pool, whose work counts too. Run the benchmarks interleaved, e.g.
//   graphicsview_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//                      --benchmark_report_aggregates_only=true
#include "BenchMap.h"
#include "ScreenProbe.h"
#include "ShownGraphicsView.h"
#include "ShownImage.h"
#include "ShownVistrel.h"

#include <QGraphicsPolygonItem>
#include <benchmark/benchmark.h>

namespace {

// range(0): 0 the quiz-sized grid of stars, 1 the quiz's own layout (a blob per country).
const TBenchMap& Map(const benchmark::State& state)
{
    static const TBenchMap grid = TBenchMap::QuizSized();
    static const TBenchMap blobs = TBenchMap::QuizBlobs();
    return state.range(0) == 0 ? grid : blobs;
}

bool SameAsQuizTable(const TBenchMap& Map)
{
    const auto& table = TBenchMap::QuizTable();
    if (Map.Outlines.size() != table.size()) return false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TPoints& o = Map.Outlines[i];
        const QRectF box = QPolygonF(QList<QPointF>(o.begin(), o.end())).boundingRect();
        if (int(o.size()) != table[i].Vertices
            || box != QRectF(table[i].X, table[i].Y, table[i].Width, table[i].Height))
            return false;
    }
    return true;
}

bool CheckMap(benchmark::State& state)
{
    const TBenchMap& map = Map(state);
    const bool claimed = state.range(0) == 0 ? map.Outlines.size() == 34 && map.VertexCount() == 1688 : SameAsQuizTable(map);
    if (map.Picture.size() != QSize(400, 407) || !claimed) {
        state.SkipWithError("the map is not the one claimed");
        return false;
    }
    return true;
}

template <class TShown>
bool Ready(benchmark::State& state, TShown& Shown)
{
    const char* why = nullptr;
    if (Shown.Check(Map(state), &why)) return true;
    state.SkipWithError(why);
    return false;
}

// The pointer alternates between the first two hot spots, which the control's hit test from
// the top reaches last; each move ends when the backing store shows it.
template <class TShown>
void PointerMove(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShown shown(Map(state));
    if (!Ready(state, shown)) return;
    if (!shown.MoveAndShow(Map(state), 0, 1)) return state.SkipWithError("the first move did not show");
    int from = 1, to = 0;
    for (auto _ : state) {
        if (!shown.MoveAndShow(Map(state), from, to)) return state.SkipWithError("a move did not show");
        std::swap(from, to);
    }
}

void BM_PointerMoveVistrel(benchmark::State& state) { PointerMove<TShownVistrel>(state); }
void BM_PointerMoveGraphicsView(benchmark::State& state) { PointerMove<TShownGraphicsView>(state); }

QRect Bounds(const TBenchMap& Map, int I)
{
    const TPoints& o = Map.Outlines.at(I);
    return QPolygonF(QList<QPointF>(o.begin(), o.end())).boundingRect().toAlignedRect();
}

// The least a change of hot spot must do: copy the two hot spots' rectangles to the screen.
void BM_PointerMoveFloor(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownImage shown(Map(state).Picture, Map(state).Picture.transformed(QTransform().rotate(180)));
    const QRegion area = QRegion(Bounds(Map(state), 0)) | Bounds(Map(state), 1);
    const QPoint probe = Map(state).Inside(0);
    if (Map(state).Picture.pixel(probe) == Map(state).Picture.transformed(QTransform().rotate(180)).pixel(probe))
        return state.SkipWithError("the two floor images agree at the probe");
    for (auto _ : state)
        if (!shown.SwitchAndShow(area, probe, true)) return state.SkipWithError("the copy did not show");
}

void BM_FullRepaintVistrel(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownVistrel shown(Map(state));
    shown.Control->Repaint();
    if (!Ready(state, shown)) return;
    for (auto _ : state) shown.Control->Repaint();
    Ready(state, shown);
}

// The frame composed whole at every paint: a control one pixel wider and taller than its
// picture shows a margin of Color, which rules out putting back only what was drawn.
void BM_FullRepaintVistrelComposed(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownVistrel shown(Map(state));
    if (!Ready(state, shown)) return;
    TVistrel& c = *shown.Control;
    c.SetBounds(0, 0, c.Width() + 1, c.Height() + 1);
    shown.Window.resize(c.size());
    c.SetColor(clNavy);
    const QPoint margin(c.Width() - 1, 0);
    if (!screen::ProcessUntil([&] { return screen::BackingPixel(c, margin) == qRgb(0, 0, 128); }))
        return state.SkipWithError("the margin does not show");
    for (auto _ : state) c.Repaint();
}

void BM_FullRepaintGraphicsView(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownGraphicsView shown(Map(state));
    if (!Ready(state, shown)) return;
    for (auto _ : state) shown.View.viewport()->repaint();
    Ready(state, shown);
}

// One copy of the control-sized image to the screen.
void BM_FullRepaintFloor(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownImage shown(Map(state).Picture, Map(state).Picture.transformed(QTransform().rotate(180)));
    const QPoint probe(10, 10);
    for (auto _ : state)
        if (!shown.SwitchAndShow(QRegion(), probe, false)) return state.SkipWithError("the copy did not show");
}

// Finding the hot spot under the pointer, at the first one (the control tests from the top).
void BM_HitTestVistrel(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownVistrel shown(Map(state));
    const QPoint p = Map(state).Inside(0);
    if (shown.Control->HotSpotAt(p.x(), p.y()) != 0) return state.SkipWithError("hit test missed");
    for (auto _ : state) benchmark::DoNotOptimize(shown.Control->HotSpotAt(p.x(), p.y()));
}

void BM_HitTestGraphicsView(benchmark::State& state)
{
    if (!CheckMap(state)) return;
    TShownGraphicsView shown(Map(state));
    const QPointF p = Map(state).Inside(0);
    QGraphicsItem* first = shown.Scene.itemAt(p, QTransform());
    if (!first || first->type() != QGraphicsPolygonItem::Type) return state.SkipWithError("hit test missed");
    for (auto _ : state) benchmark::DoNotOptimize(shown.Scene.itemAt(p, QTransform()));
}

BENCHMARK(BM_PointerMoveVistrel)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveGraphicsView)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveFloor)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintVistrel)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintVistrelComposed)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintGraphicsView)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintFloor)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestVistrel)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestGraphicsView)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
