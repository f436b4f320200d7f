// The control's full paint, pointer feedback and blinking: on the control's own surface alone
// (the control not shown) and through a shown window to its backing store, each against the
// floor of the pixels it must move, in the same run. CPU time is the process's: Qt hands large
// image conversions to its thread pool, whose work counts too.
#include "BenchMap.h"
#include "../tests/control/support/VistrelProbe.h"
#include "ScreenProbe.h"
#include "ShownImage.h"
#include "ShownVistrel.h"

#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const TBenchMap& QuizMap()
{
    static const TBenchMap map = TBenchMap::QuizSized();
    return map;
}

const TBenchMap& LargeMap()
{
    static const TBenchMap map = TBenchMap::Large();
    return map;
}

const TBenchMap& MapOf(benchmark::State& state)
{
    return state.range(0) ? LargeMap() : QuizMap();
}

// The control over Map, shown or not, checked to hold the map before anything is timed.
std::unique_ptr<TShownVistrel> Ready(benchmark::State& state, const TBenchMap& Map, bool Shown)
{
    auto shown = std::make_unique<TShownVistrel>(Map, Shown);
    const char* why = nullptr;
    if (!shown->Check(Map, &why)) {
        state.SkipWithError(why);
        return nullptr;
    }
    return shown;
}

// A quiz under way: some countries answered, one hovered.
void QuizUnderWay(TVistrel& C)
{
    for (int i = 0; i < C.HotSpots()->Count(); i += 5) C.HotSpots()->Items(i)->SetDown(true);
    C.SetHoverIndex(3);
}

QImage Turned(const QImage& Image) { return Image.transformed(QTransform().rotate(180)); }

// --- on the surface alone ------------------------------------------------------------------

void BM_FloorDrawImage(benchmark::State& state)
{
    const QImage& source = QuizMap().Picture;
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_FloorDrawImage)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state)
{
    auto shown = Ready(state, QuizMap(), false);
    if (!shown) return;
    if (state.range(0)) QuizUnderWay(*shown->Control);
    for (auto _ : state) shown->Control->Repaint();
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Copying the two hot spots' rectangles once: the least a change of hot spot must do.
void BM_FloorCopyTwoRects(benchmark::State& state)
{
    auto shown = Ready(state, QuizMap(), false);
    if (!shown) return;
    const QRect a = shown->Control->HotSpots()->Items(0)->GetBounds();
    const QRect b = shown->Control->HotSpots()->Items(1)->GetBounds();
    const QImage& source = QuizMap().Picture;
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(a.topLeft(), source, a);
        p.drawImage(b.topLeft(), source, b);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_FloorCopyTwoRects)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Alternates between the first two hot spots, which the hit test from the top reaches last.
void BM_PointerMove(benchmark::State& state)
{
    const TBenchMap& map = MapOf(state);
    auto shown = Ready(state, map, false);
    if (!shown) return;
    const QPoint points[2] = {map.Inside(0), map.Inside(1)};
    int next = 0;
    for (auto _ : state) {
        screen::SendMove(*shown->Control, points[next]);
        next = 1 - next;
    }
    if (shown->Control->HoverIndex() == -1) state.SkipWithError("the moves found no hot spot");
}
BENCHMARK(BM_PointerMove)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_LargeFullPaint(benchmark::State& state)
{
    auto shown = Ready(state, LargeMap(), false);
    if (!shown) return;
    for (auto _ : state) shown->Control->Repaint();
}
BENCHMARK(BM_LargeFullPaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Ten hot spots blinking in step: each tick draws or restores all ten.
void BM_BlinkTick(benchmark::State& state)
{
    auto shown = Ready(state, QuizMap(), false);
    if (!shown) return;
    TVistrel& c = *shown->Control;
    for (int i = 0; i < 10; ++i) c.HotSpots()->Items(i)->SetBlink(true);
    c.SetBlinkInterval(0);  // ticks come from the benchmark only
    for (auto _ : state) c.BlinkStep();
}
BENCHMARK(BM_BlinkTick)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// --- through a shown window to its backing store -------------------------------------------

void BM_ScreenFloorCopyImage(benchmark::State& state)
{
    const TBenchMap& map = MapOf(state);
    TShownImage shown(map.Picture, Turned(map.Picture));
    const QPoint probe(10, 10);
    for (auto _ : state)
        if (!shown.SwitchAndShow(QRegion(), probe, false)) return state.SkipWithError("the copy did not show");
}
BENCHMARK(BM_ScreenFloorCopyImage)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Args: the map (quiz-sized or large), a quiz under way, a margin of Color beyond the picture
// (the frame is then composed whole: picture, margin and looks, every time).
void BM_ScreenFullPaint(benchmark::State& state)
{
    const TBenchMap& map = MapOf(state);
    auto shown = Ready(state, map, true);
    if (!shown) return;
    TVistrel& c = *shown->Control;
    if (state.range(1)) QuizUnderWay(c);
    if (state.range(2)) {
        c.SetBounds(0, 0, c.Width() + 1, c.Height() + 1);
        shown->Window.resize(c.size());
        c.SetColor(clNavy);
        screen::ProcessUntil([&] { return screen::BackingPixel(c, QPoint(c.Width() - 1, 0)) == qRgb(0, 0, 128); });
    }
    for (auto _ : state) c.Repaint();
    if (screen::BackingArea(*shown->Control).convertToFormat(QImage::Format_RGB32)
        != shown->Control->Surface().convertToFormat(QImage::Format_RGB32))
        state.SkipWithError("the backing store does not show the surface");
}
BENCHMARK(BM_ScreenFullPaint)->Args({0, 0, 0})->Args({0, 1, 0})->Args({0, 0, 1})->Args({0, 1, 1})->Args({1, 0, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenFloorCopyTwoRects(benchmark::State& state)
{
    const TBenchMap& map = MapOf(state);
    auto control = Ready(state, map, false);
    if (!control) return;
    const QRegion area = QRegion(control->Control->HotSpots()->Items(0)->GetBounds())
        | control->Control->HotSpots()->Items(1)->GetBounds();
    TShownImage shown(map.Picture, Turned(map.Picture));
    const QPoint probe = map.Inside(0);
    for (auto _ : state)
        if (!shown.SwitchAndShow(area, probe, true)) return state.SkipWithError("the copy did not show");
}
BENCHMARK(BM_ScreenFloorCopyTwoRects)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenPointerMove(benchmark::State& state)
{
    const TBenchMap& map = MapOf(state);
    auto shown = Ready(state, map, true);
    if (!shown) return;
    if (!shown->MoveAndShow(map, 0, 1)) return state.SkipWithError("the first move did not show");
    int from = 1, to = 0;
    for (auto _ : state) {
        if (!shown->MoveAndShow(map, from, to)) return state.SkipWithError("a move did not show");
        std::swap(from, to);
    }
}
BENCHMARK(BM_ScreenPointerMove)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenBlinkTick(benchmark::State& state)
{
    const TBenchMap& map = QuizMap();
    auto shown = Ready(state, map, true);
    if (!shown) return;
    TVistrel& c = *shown->Control;
    for (int i = 0; i < 10; ++i) c.HotSpots()->Items(i)->SetBlink(true);
    c.SetBlinkInterval(0);  // ticks come from the benchmark only
    const QPoint first = map.Inside(0), last = map.Inside(9);
    const QRgb looks[2] = {qRgb(255, 255, 255), map.Picture.pixel(first)};  // blink, plain
    if (looks[0] == looks[1] || map.Picture.pixel(last) == looks[0])
        return state.SkipWithError("the blink look does not differ from the picture");
    auto shows = [&](int Look) {
        const QRgb lastLook = Look == 0 ? looks[0] : map.Picture.pixel(last);
        return screen::BackingPixel(c, first) == looks[Look] && screen::BackingPixel(c, last) == lastLook;
    };
    for (auto _ : state) {
        const int look = TVistrelProbe(c).BlinkPhase();  // 0: this tick draws the blink look
        c.BlinkStep();
        if (!screen::ProcessUntil([&] { return shows(look); })) return state.SkipWithError("a tick did not show");
    }
}
BENCHMARK(BM_ScreenBlinkTick)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
