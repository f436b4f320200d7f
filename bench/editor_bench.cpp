// The hot-spot editor on the 20,000-seat plan (the form file large_bench reads, binary) in a
// 1000 x 700 window, driven through the window's event path: opening the file (until the
// canvas shows the picture), select all by Ctrl+A, delete all by the Delete key and bring them
// back by Ctrl+Z (until the list and the model show it), beside the control's own read of the
// same file shown in a scroll area. Peak memory is that of a child process showing one side. Run interleaved, e.g.
//   editor_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true
#include "ScreenProbe.h"
#include "SeatingPlan.h"
#include "ShownPlanVistrel.h"

#include <EditorWindow.h>
#include <HotSpotListPanel.h>
#include <MapCanvas.h>
#include <PropertyPanel.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/WholeFile.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Seats = 20000;

// The plan's form file, written once.
const QString& PlanFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("plan.bin"));
        return WriteWholeFile(file, TShownPlanVistrel::FormData(TSeatingPlan::Make(Seats))).isEmpty() ? file : QString();
    }();
    return path;
}

// Whether the canvas's backing store shows at widget point P one of the picture's pixels that
// P may show at the canvas's zoom (the plan opens zoomed to fit, a picture pixel per ~9).
bool ShowsPictureAt(TMapCanvas& Canvas, const QImage& Picture, QPoint P)
{
    const QRgb shown = screen::BackingPixel(Canvas, P);
    const QPoint centre = Canvas.ToPicture(P).toPoint();
    const int reach = static_cast<int>(std::ceil(1 / Canvas.Zoom())) + 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (const QPoint at = centre + QPoint(dx, dy); Picture.valid(at) && Picture.pixel(at) == shown) return true;
    return false;
}

// Whether the editor shows the plan: 20,000 hot spots, the canvas painting the picture (a
// white-ish aisle or a seat, never the canvas's empty background) and the list holding them.
bool ShowsPlan(TEditorWindow& Window, const char** Why)
{
    TMapDocument* document = Window.Document();
    if (!document || !document->Control() || document->Control()->HotSpots()->Count() != Seats)
        return *Why = "the editor does not hold the plan's 20,000 hot spots", false;
    if (Window.size() != QSize(1000, 700)) return *Why = "the window is not 1000 x 700", false;
    if (Window.HotSpotList()->List()->model()->rowCount() != Seats) return *Why = "the list does not hold the seats", false;
    TMapCanvas& canvas = *Window.Canvas();
    const QImage& picture = document->Control()->Picture()->Graphic()->Image();
    const QPoint inside = canvas.ToWidget(QPointF(picture.width() / 2, picture.height() / 2)).toPoint();
    const bool shown = screen::ProcessUntil([&] { return ShowsPictureAt(canvas, picture, inside); });
    if (!shown) return *Why = "the canvas does not show the picture", false;
    return true;
}

struct TEditorFixture {
    TEditorWindow Window;
    bool Ready = false;
    TEditorFixture()
    {
        Window.resize(1000, 700);
        Ready = !PlanFile().isEmpty() && screen::ShowExposed(Window) && Window.OpenFile(PlanFile());
    }
};

// Made once, freed before the application object (main resets it).
std::unique_ptr<TEditorFixture> Fixture;

// The editor, shown with the plan open, as the active window with the canvas focused (where a
// user's keys go; the control's windows of the runs in between take the activation).
TEditorFixture* Opened(benchmark::State& state)
{
    if (!Fixture) Fixture = std::make_unique<TEditorFixture>();
    const char* why = "the plan could not be opened";
    TEditorWindow& window = Fixture->Window;
    window.activateWindow();
    window.Canvas()->setFocus();
    if (!screen::ProcessUntil([&] { return QApplication::activeWindow() == &window && window.Canvas()->hasFocus(); }))
        why = "the editor's canvas does not get the focus";
    else if (Fixture->Ready && ShowsPlan(window, &why))
        return Fixture.get();
    state.SkipWithError(why);
    return nullptr;
}

void BM_OpenInEditor(benchmark::State& state)
{
    TEditorFixture* fixture = Opened(state);
    if (!fixture) return;
    TEditorWindow& window = fixture->Window;
    const char* why = nullptr;
    for (auto _ : state) {
        if (!window.OpenFile(PlanFile()) || !ShowsPlan(window, &why)) return state.SkipWithError(why ? why : "not opened");
    }
}

void BM_OpenInControl(benchmark::State& state)
{
    const TSeatingPlan plan = TSeatingPlan::Make(Seats);
    for (auto _ : state) {
        TShownPlanVistrel shown(PlanFile());
        const char* why = nullptr;
        if (!shown.Check(plan, &why)) return state.SkipWithError(why);
        state.PauseTiming();
        shown.Window.hide();
        state.ResumeTiming();
    }
}

bool AllSelected(TEditorWindow& Window)
{
    return Window.Canvas()->Selection().size() == Seats && Window.HotSpotList()->Selection().size() == Seats;
}

void BM_SelectAllByCtrlA(benchmark::State& state)
{
    TEditorFixture* fixture = Opened(state);
    if (!fixture) return;
    TEditorWindow& window = fixture->Window;
    for (auto _ : state) {
        screen::KeyThroughWindow(*window.Canvas(), Qt::Key_A, Qt::ControlModifier);
        if (!screen::ProcessUntil([&] { return AllSelected(window); })) return state.SkipWithError("Ctrl+A did not select all");
        QCoreApplication::processEvents();  // the repaints it asked for reach the backing store
        state.PauseTiming();
        window.Canvas()->SetSelection({});
        screen::ProcessUntil([] { return true; });
        state.ResumeTiming();
    }
}

// Processes events until the model and the list hold Count hot spots, then the repaints.
bool ShowsCount(TEditorWindow& Window, int Count)
{
    const THotSpots& spots = *Window.Document()->Control()->HotSpots();
    const bool shown = screen::ProcessUntil([&] {
        return spots.Count() == Count && Window.HotSpotList()->List()->model()->rowCount() == Count;
    });
    QCoreApplication::processEvents();
    return shown;
}

void BM_DeleteAllByDeleteKey(benchmark::State& state)
{
    TEditorFixture* fixture = Opened(state);
    if (!fixture) return;
    TEditorWindow& window = fixture->Window;
    THotSpots& spots = *window.Document()->Control()->HotSpots();
    for (auto _ : state) {
        state.PauseTiming();
        window.SelectAll();
        if (!AllSelected(window)) return state.SkipWithError("not all selected");
        state.ResumeTiming();
        screen::KeyThroughWindow(*window.Canvas(), Qt::Key_Delete);
        if (!ShowsCount(window, 0)) return state.SkipWithError("Delete did not remove them all");
        state.PauseTiming();
        window.Stack().undo();
        if (spots.Count() != Seats) return state.SkipWithError("undo did not bring them back");
        state.ResumeTiming();
    }
}

// The recovery copy of the plan with an unsaved edit, as the editor's timer starts it every
// minute: the time the window waits (the map taken at once), not the worker's.
void BM_WriteRecoveryCopy(benchmark::State& state)
{
    TEditorFixture* fixture = Opened(state);
    if (!fixture) return;
    TEditorWindow& window = fixture->Window;
    window.SelectAll();
    window.Canvas()->SetSelection({0});
    window.Properties()->Apply(window.Properties()->RowOf("Name"), QStringLiteral("A1"), Qt::Unchecked);
    if (window.Stack().isClean()) return state.SkipWithError("the edit did not take");
    for (auto _ : state) {
        // What the window waits for: the map taken; the file is made on a worker thread.
        window.StartRecoveryCopy();
        state.PauseTiming();
        while (window.RecoveryCopyRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!window.Recovery().Exists()) return state.SkipWithError("no recovery copy");
        state.ResumeTiming();
    }
    window.Stack().undo();
}

void BM_UndoDeleteAllByCtrlZ(benchmark::State& state)
{
    TEditorFixture* fixture = Opened(state);
    if (!fixture) return;
    TEditorWindow& window = fixture->Window;
    for (auto _ : state) {
        state.PauseTiming();
        window.SelectAll();
        window.Canvas()->DeleteSelection();
        if (window.Document()->Control()->HotSpots()->Count() != 0) return state.SkipWithError("the plan was not deleted");
        state.ResumeTiming();
        screen::KeyThroughWindow(*window.Canvas(), Qt::Key_Z, Qt::ControlModifier);
        if (!ShowsCount(window, Seats)) return state.SkipWithError("Ctrl+Z did not bring them back");
    }
}

// Peak resident memory of a child process that shows one side (range(0): 0 the control read
// into a scroll area, 1 the editor with the file open).
void BM_PeakMemory(benchmark::State& state)
{
    if (PlanFile().isEmpty()) return state.SkipWithError("no plan file");
    double peakKb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {state.range(0) == 1 ? QStringLiteral("--show-editor") : QStringLiteral("--show-control"), PlanFile()});
        if (!child.waitForFinished(300000) || child.exitCode() != 0)
            return state.SkipWithError(qPrintable(QStringLiteral("the child failed: %1").arg(child.exitCode())));
        const QByteArray line = child.readAllStandardOutput().trimmed();
        if (!line.startsWith("peak-rss-kb=")) return state.SkipWithError("the child printed no peak");
        peakKb = line.mid(12).toDouble();
    }
    state.counters["peak_MB"] = peakKb / 1024;
}

int PrintPeak()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 4;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) std::printf("peak-rss-kb=%s\n", line.mid(6).trimmed().split(' ')[0].constData());
    return 0;
}

// In the child: one side shows File, checked as the timed runs check it.
int ShowAndReport(const QString& Side, const QString& File)
{
    const char* why = nullptr;
    if (Side == QLatin1String("--show-control")) {
        TShownPlanVistrel shown(File);
        return shown.Check(TSeatingPlan::Make(Seats), &why) ? PrintPeak() : 3;
    }
    TEditorWindow window;
    window.resize(1000, 700);
    if (!screen::ShowExposed(window) || !window.OpenFile(File) || !ShowsPlan(window, &why)) return 3;
    return PrintPeak();
}

BENCHMARK(BM_OpenInEditor)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInControl)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllByCtrlA)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllByDeleteKey)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeleteAllByCtrlZ)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// Wall time: the worker's CPU is not the window's wait.
BENCHMARK(BM_WriteRecoveryCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // no recovery copy among the user's
    RegisterClass<TVistrel>();
    if (argc == 3 && QByteArray(argv[1]).startsWith("--show-"))
        return ShowAndReport(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture.reset();
    return 0;
}
