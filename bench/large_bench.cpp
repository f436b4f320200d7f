// A 20,000-seat plan (4000 x 3000, every seat Clipped with hover, click and selected looks) in a
// 1280 x 800 scroll area, against the same plan in a QGraphicsView at its defaults. Every figure
// but the hit tests is measured until the window's backing store shows the result; CPU time is
// the process's. Peak memory is that of a child process showing one side. Run interleaved, e.g.
//   large_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true
#include <vistrel/core/WholeFile.h>
#include "ScreenProbe.h"
#include "SeatingPlan.h"
#include "ShownPlanGraphicsView.h"
#include "ShownPlanVistrel.h"

#include <vistrel/core/ClassRegistry.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int Seats = 20000;

// The plan, its form data and its picture's BMP data, for Count seats, made once.
struct TPlanData {
    TSeatingPlan Plan;
    QByteArray Form;
    QByteArray Bmp;
};

const TPlanData& Data(int Count = Seats)
{
    static std::map<int, TPlanData> made;
    auto found = made.find(Count);
    if (found == made.end()) {
        TSeatingPlan plan = TSeatingPlan::Make(Count);
        QByteArray form = TShownPlanVistrel::FormData(plan);
        QByteArray bmp = TShownPlanGraphicsView::BmpData(plan);
        found = made.emplace(Count, TPlanData{std::move(plan), std::move(form), std::move(bmp)}).first;
    }
    return found->second;
}

bool CheckPlan(benchmark::State& state, int Count = Seats)
{
    const TSeatingPlan& plan = Data(Count).Plan;
    if (plan.Picture.size() != QSize(4000, 3000) || int(plan.Seats.size()) != Count) {
        state.SkipWithError("the plan is not the one claimed");
        return false;
    }
    return true;
}

template <class TShown>
std::unique_ptr<TShown> Make(const TPlanData& Data, bool Show = true);

template <>
std::unique_ptr<TShownPlanVistrel> Make(const TPlanData& Data, bool Show)
{
    return std::make_unique<TShownPlanVistrel>(Data.Form, Show);
}

template <>
std::unique_ptr<TShownPlanGraphicsView> Make(const TPlanData& Data, bool Show)
{
    return std::make_unique<TShownPlanGraphicsView>(Data.Plan.Seats, Data.Bmp, Show);
}

template <class TShown>
std::unique_ptr<TShown> Ready(benchmark::State& state)
{
    if (!CheckPlan(state)) return nullptr;
    auto shown = Make<TShown>(Data());
    const char* why = nullptr;
    if (shown->Check(Data().Plan, &why)) return shown;
    state.SkipWithError(why);
    return nullptr;
}

// From the form data (the scene's data) to the first frame showing the picture.
template <class TShown>
void Start(benchmark::State& state)
{
    if (!Ready<TShown>(state)) return;
    for (auto _ : state) {
        auto shown = Make<TShown>(Data());
        if (!screen::ProcessUntil([&] { return shown->ShowsPicture(Data().Plan); }))
            return state.SkipWithError("the first frame did not show");
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}

// Between the first two seats, which the scan from the top reaches last.
template <class TShown>
void PointerMove(benchmark::State& state)
{
    auto shown = Ready<TShown>(state);
    if (!shown) return;
    int from = 0, to = 1;
    for (auto _ : state) {
        if (!shown->MoveAndShow(Data().Plan, from, to)) return state.SkipWithError("a move did not show");
        std::swap(from, to);
    }
}

// Selecting one of two seats in turn: the pointer moves there (untimed), then the click.
template <class TShown>
void Click(benchmark::State& state)
{
    auto shown = Ready<TShown>(state);
    if (!shown) return;
    const TSeatingPlan& plan = Data().Plan;
    if (!shown->ClickAndShow(plan, 1, 0)) return state.SkipWithError("the first click did not show");
    int from = 0, to = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const bool moved = shown->MoveAndShow(plan, -1, to);  // From stays selected
        state.ResumeTiming();
        if (!moved || !shown->ClickAndShow(plan, from, to)) return state.SkipWithError("a click did not show");
        std::swap(from, to);
    }
}

template <class TShown>
void Scroll(benchmark::State& state)
{
    auto shown = Ready<TShown>(state);
    if (!shown) return;
    bool down = true;
    for (auto _ : state) {
        if (!shown->ScrollAndShow(Data().Plan, down)) return state.SkipWithError("the scroll did not show");
        down = !down;
    }
}

void BM_StartVistrel(benchmark::State& state) { Start<TShownPlanVistrel>(state); }
void BM_StartGraphicsView(benchmark::State& state) { Start<TShownPlanGraphicsView>(state); }
void BM_PointerMoveVistrel(benchmark::State& state) { PointerMove<TShownPlanVistrel>(state); }
void BM_PointerMoveGraphicsView(benchmark::State& state) { PointerMove<TShownPlanGraphicsView>(state); }
void BM_ClickVistrel(benchmark::State& state) { Click<TShownPlanVistrel>(state); }
void BM_ClickGraphicsView(benchmark::State& state) { Click<TShownPlanGraphicsView>(state); }
void BM_ScrollVistrel(benchmark::State& state) { Scroll<TShownPlanVistrel>(state); }
void BM_ScrollGraphicsView(benchmark::State& state) { Scroll<TShownPlanGraphicsView>(state); }

// The hit test at the first seat's centre (last for a scan from the top), with range(0) seats.
void BM_HitTestVistrel(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (!CheckPlan(state, count)) return;
    const TPlanData& data = Data(count);
    TShownPlanVistrel shown(data.Form, false);
    const QPoint p = data.Plan.Inside(0);
    if (!shown.Control || shown.Control->HotSpots()->Count() != count || shown.Control->HotSpotAt(p.x(), p.y()) != 0
        || shown.Control->HotSpotAt(p.x() - 9, p.y()) != -1)
        return state.SkipWithError("the hit test does not find the first seat alone");
    for (auto _ : state) benchmark::DoNotOptimize(shown.Control->HotSpotAt(p.x(), p.y()));
}

void BM_HitTestGraphicsView(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (!CheckPlan(state, count)) return;
    const TPlanData& data = Data(count);
    TShownPlanGraphicsView shown(data.Plan.Seats, data.Bmp, false);
    const QPointF p = data.Plan.Inside(0);
    QGraphicsItem* first = shown.Scene.itemAt(p, QTransform());
    if (shown.Scene.items().size() != count + 1 || !first || first->boundingRect() != QRectF(data.Plan.Seats[0].Box))
        return state.SkipWithError("the hit test does not find the first seat");
    for (auto _ : state) benchmark::DoNotOptimize(shown.Scene.itemAt(p, QTransform()));
}

// Peak resident memory of a child process that shows one side (range(0): 0 the control, 1
// Graphics View) at device pixel ratio range(1), after its first frame and a hover look.
void BM_PeakMemory(benchmark::State& state)
{
    if (!CheckPlan(state)) return;
    const bool view = state.range(0) == 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan"));
    if (!WriteWholeFile(file, view ? Data().Bmp : Data().Form).isEmpty())
        return state.SkipWithError("cannot write the plan's file");
    double peakKb = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(state.range(1)));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {view ? QStringLiteral("--show-view") : QStringLiteral("--show-vistrel"), file});
        if (!child.waitForFinished(300000) || child.exitCode() != 0)
            return state.SkipWithError(qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
        const QByteArray line = child.readAllStandardOutput().trimmed();
        if (!line.startsWith("peak-rss-kb=")) return state.SkipWithError("the child printed no peak");
        peakKb = line.mid(12).toDouble();
    }
    state.counters["peak_MB"] = peakKb / 1024;
}

// In the child: shows one side from File, checks that a seat's hover look shows, and prints
// the process's peak resident memory.
template <class TShown>
int ShowAndReport(TShown& Shown, int SeatCount)
{
    // Only the seats: the picture would count against the child's memory.
    const TSeatingPlan plan{QImage(), TSeatingPlan::MakeSeats(Seats)};
    if (SeatCount != Seats || !Shown.MoveAndShow(plan, -1, 0)) return 3;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 4;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) std::printf("peak-rss-kb=%s\n", line.mid(6).trimmed().split(' ')[0].constData());
    return 0;
}

int ShowAndReport(const QString& Side, const QString& File)
{
    QFile in(File);
    if (!in.open(QIODevice::ReadOnly)) return 2;
    // A buffer of exactly the file's size: a growing read would count its slack against the side.
    QByteArray bytes(in.size(), Qt::Uninitialized);
    if (in.read(bytes.data(), bytes.size()) != bytes.size()) return 2;
    in.close();
    if (Side == QLatin1String("--show-vistrel")) {
        TShownPlanVistrel shown(bytes);
        return ShowAndReport(shown, shown.Control ? shown.Control->HotSpots()->Count() : 0);
    }
    TShownPlanGraphicsView shown(TSeatingPlan::MakeSeats(Seats), bytes);
    return ShowAndReport(shown, int(shown.Scene.items().size()) - 1);
}

int WritePlan(const QString& File)
{
    return WriteWholeFile(File, Data().Form).isEmpty() ? 0 : 2;
}

BENCHMARK(BM_StartVistrel)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartGraphicsView)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerMoveVistrel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveGraphicsView)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickVistrel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickGraphicsView)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollVistrel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollGraphicsView)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestVistrel)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestGraphicsView)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakMemory)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Args({1, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterClass<TVistrel>();
    if (argc == 3 && QByteArray(argv[1]).startsWith("--show-")) return ShowAndReport(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    // The control's form data, to profile a --show-vistrel child on its own.
    if (argc == 3 && QByteArray(argv[1]) == "--write-plan") return WritePlan(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
