// A 20,000-seat plan (4000 x 3000, every seat Clipped with hover, click and selected looks) read
// from a form file into a 1280 x 800 scroll area, against the same plan in a QGraphicsView at its
// defaults written the lean way (the picture read from the same BMP bytes as a file). Every
// figure but the hit tests is measured until the window's backing store shows the result; CPU
// time is the process's. Start and peak memory are also measured on whole child processes, one
// side after the other (BM_ProcessStartAndPeak). Run interleaved, e.g.
//   large_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true
#include "ScreenProbe.h"
#include "SeatingPlan.h"
#include "ShownPlanGraphicsView.h"
#include "ShownPlanVistrel.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/WholeFile.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>

namespace {

constexpr int Seats = 20000;

// The plan, its form data and its picture's BMP data, for Count seats, made once, and both
// written out as files (the form file and the BMP file the two sides read).
struct TPlanData {
    TSeatingPlan Plan;
    QString FormFile;
    QString BmpFile;
};

const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

const TPlanData& Data(int Count = Seats)
{
    static std::map<int, TPlanData> made;
    auto found = made.find(Count);
    if (found == made.end()) {
        TSeatingPlan plan = TSeatingPlan::Make(Count);
        const QString form = Folder().filePath(QStringLiteral("plan%1.dfm").arg(Count));
        const QString bmp = Folder().filePath(QStringLiteral("plan%1.bmp").arg(Count));
        if (!WriteWholeFile(form, TShownPlanVistrel::FormData(plan)).isEmpty()
            || !WriteWholeFile(bmp, TShownPlanGraphicsView::BmpData(plan)).isEmpty())
            plan.Seats.clear();  // CheckPlan fails
        found = made.emplace(Count, TPlanData{std::move(plan), form, bmp}).first;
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
    return std::make_unique<TShownPlanVistrel>(Data.FormFile, Show);
}

template <>
std::unique_ptr<TShownPlanGraphicsView> Make(const TPlanData& Data, bool Show)
{
    return std::make_unique<TShownPlanGraphicsView>(Data.Plan.Seats, Data.BmpFile, Show);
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

// From the form file (the scene's BMP file) to the first frame showing the picture.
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
    TShownPlanVistrel shown(data.FormFile, false);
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
    TShownPlanGraphicsView shown(data.Plan.Seats, data.BmpFile, false);
    const QPointF p = data.Plan.Inside(0);
    QGraphicsItem* first = shown.Scene.itemAt(p, QTransform());
    if (shown.Scene.items().size() != count + 1 || !first || first->boundingRect() != QRectF(data.Plan.Seats[0].Box))
        return state.SkipWithError("the hit test does not find the first seat");
    for (auto _ : state) benchmark::DoNotOptimize(shown.Scene.itemAt(p, QTransform()));
}

// The seats' centres in a scattered order, as a pointer roaming the whole plan meets them: each
// hit test finds its seat's data out of the cache where the plan is large.
std::vector<int> ScatteredSeats(int Count)
{
    std::vector<int> order(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) order[i] = int((int64_t{i} * 7919) % Count);
    return order;
}

// The hit test at every seat's centre in turn, scattered (range(0) seats).
void BM_HitTestRoamingVistrel(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (!CheckPlan(state, count)) return;
    const TPlanData& data = Data(count);
    TShownPlanVistrel shown(data.FormFile, false);
    const std::vector<int> order = ScatteredSeats(count);
    if (!shown.Control) return state.SkipWithError("the form file holds no control");
    for (int i : order)
        if (const QPoint p = data.Plan.Inside(i); shown.Control->HotSpotAt(p.x(), p.y()) != i)
            return state.SkipWithError("the hit test does not find every seat at its centre");
    std::size_t next = 0;
    for (auto _ : state) {
        const QPoint p = data.Plan.Inside(order[next]);
        benchmark::DoNotOptimize(shown.Control->HotSpotAt(p.x(), p.y()));
        if (++next == order.size()) next = 0;
    }
}

void BM_HitTestRoamingGraphicsView(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (!CheckPlan(state, count)) return;
    const TPlanData& data = Data(count);
    TShownPlanGraphicsView shown(data.Plan.Seats, data.BmpFile, false);
    const std::vector<int> order = ScatteredSeats(count);
    for (int i : order) {
        const QGraphicsItem* found = shown.Scene.itemAt(QPointF(data.Plan.Inside(i)), QTransform());
        if (!found || !QRectF(data.Plan.Seats[i].Box).adjusted(-1, -1, 1, 1).contains(found->sceneBoundingRect()))
            return state.SkipWithError("the hit test does not find every seat at its centre");
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.Scene.itemAt(QPointF(data.Plan.Inside(order[next])), QTransform()));
        if (++next == order.size()) next = 0;
    }
}

// What one child process reports: the processor time from opening its file to the first frame
// showing the picture, and its peak resident memory after that and a hover look.
struct TChildReport {
    double StartMs = 0;
    double PeakMb = 0;
};

std::optional<TChildReport> RunChild(bool View, int Ratio, QString* Error)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Ratio));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {View ? QStringLiteral("--show-view") : QStringLiteral("--show-vistrel"),
                 View ? Data().BmpFile : Data().FormFile,
                 QString::fromLatin1(TShownPlan::SamplesText(TShownPlan::Samples(Data().Plan.Picture)))});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        *Error = QStringLiteral("the child failed (%1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError()));
        return std::nullopt;
    }
    TChildReport report;
    bool start = false, peak = false;
    for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' ')) {
        if (word.startsWith("start-cpu-ms=")) report.StartMs = word.mid(13).toDouble(&start);
        if (word.startsWith("peak-rss-kb=")) report.PeakMb = word.mid(12).toDouble(&peak) / 1024;
    }
    if (!start || !peak) {
        *Error = QStringLiteral("the child reported no start or peak");
        return std::nullopt;
    }
    return report;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// Whole processes, one per side in each iteration, taking turns at going first (range(0): the
// device pixel ratio): medians of the processor time from the file to the first frame and of
// the peak resident memory (VmHWM).
void BM_ProcessStartAndPeak(benchmark::State& state)
{
    if (!CheckPlan(state)) return;
    std::vector<double> start[2], peak[2];
    bool viewFirst = false;
    for (auto _ : state) {
        for (const bool view : {viewFirst, !viewFirst}) {
            QString error;
            const std::optional<TChildReport> report = RunChild(view, int(state.range(0)), &error);
            if (!report) return state.SkipWithError(qPrintable(error));
            start[view].push_back(report->StartMs);
            peak[view].push_back(report->PeakMb);
        }
        viewFirst = !viewFirst;
    }
    state.counters["vistrel_start_ms"] = Median(start[0]);
    state.counters["view_start_ms"] = Median(start[1]);
    state.counters["start_ratio"] = Median(start[0]) / Median(start[1]);
    state.counters["vistrel_peak_MB"] = Median(peak[0]);
    state.counters["view_peak_MB"] = Median(peak[1]);
    state.counters["peak_ratio"] = Median(peak[0]) / Median(peak[1]);
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// In the child: shows one side from File, checks that the first frame shows the picture's
// Samples and that a seat's hover look shows, and prints the processor time to the first frame
// and the process's peak resident memory.
template <class TShown>
int ShowAndReport(TShown& Shown, int SeatCount, const TPictureSamples& Samples, double Began)
{
    if (SeatCount != Seats) return 3;
    if (!screen::ProcessUntil([&] { return Shown.ShowsSamples(Samples); })) return 4;
    const double firstFrame = ProcessCpuMs() - Began;
    // Only the seats: the picture would count against the child's memory.
    const TSeatingPlan plan{QImage(), TSeatingPlan::MakeSeats(Seats)};
    if (!Shown.MoveAndShow(plan, -1, 0)) return 5;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 6;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("start-cpu-ms=%.3f peak-rss-kb=%s\n", firstFrame, line.mid(6).trimmed().split(' ')[0].constData());
    return 0;
}

int ShowAndReport(const QString& Side, const QString& File, const QByteArray& SamplesText)
{
    const TPictureSamples samples = TShownPlan::SamplesFromText(SamplesText);
    if (samples.empty()) return 2;
    if (Side == QLatin1String("--show-vistrel")) {
        const double began = ProcessCpuMs();
        TShownPlanVistrel shown(File);
        return ShowAndReport(shown, shown.Control ? shown.Control->HotSpots()->Count() : 0, samples, began);
    }
    // The seats' outlines are made before the clock starts: Graphics View is not charged for
    // what the control reads from its file.
    std::vector<TSeatingPlan::TSeat> seats = TSeatingPlan::MakeSeats(Seats);
    const double began = ProcessCpuMs();
    TShownPlanGraphicsView shown(seats, File);
    std::vector<TSeatingPlan::TSeat>().swap(seats);  // as a temporary would be: gone once used
    return ShowAndReport(shown, int(shown.Scene.items().size()) - 1, samples, began);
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
BENCHMARK(BM_HitTestRoamingVistrel)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestRoamingGraphicsView)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessStartAndPeak)->Arg(1)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartAndPeak)->Arg(2)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterClass<TVistrel>();
    if (argc == 4 && QByteArray(argv[1]).startsWith("--show-"))
        return ShowAndReport(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), argv[3]);
    // The control's form file, to profile a --show-vistrel child on its own.
    if (argc == 3 && QByteArray(argv[1]) == "--write-plan")
        return WriteWholeFile(QString::fromLocal8Bit(argv[2]), TShownPlanVistrel::FormData(Data().Plan)).isEmpty() ? 0 : 2;
    if (argc == 2 && QByteArray(argv[1]) == "--samples") {
        std::printf("%s\n", TShownPlan::SamplesText(TShownPlan::Samples(Data().Plan.Picture)).constData());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
