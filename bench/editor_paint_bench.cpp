// The editor's canvas at 20,000 hot spots (the seat plan) in a 1000 x 700 editor window, against
// a plain QGraphicsView over the same items at their defaults (a QGraphicsRectItem,
// QGraphicsEllipseItem or QGraphicsPolygonItem per seat, the picture as a QGraphicsPixmapItem,
// zoomed by the wheel about the pointer as a Qt programmer would add it), its viewport the
// canvas's size. Each step goes in through the window (a click on a scroll bar's arrow, the
// wheel, a click on a seat, a move with the button held) and is timed until the view has
// painted it into the window's backing store. At actual size (Arg 1) and zoomed to fit (Arg 0).
// Run interleaved, e.g.
//   editor_paint_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                      --benchmark_report_aggregates_only=true
#include "EditorWindow.h"
#include "MapCanvas.h"
#include "ScreenProbe.h"
#include "SeatingPlan.h"
#include "ShownPlanVistrel.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int Seats = 20000;
const QSize WindowSize(1000, 700);

const TSeatingPlan& Plan()
{
    static const TSeatingPlan plan = TSeatingPlan::Make(Seats);
    return plan;
}

// Counts the paints of one widget: a step is shown once its paint has run (the window's
// backing store is flushed in the same pass).
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& W) { W.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

/** One side of the comparison: a view showing the plan, its scroll bar and the seats' points. */
class TSide {
public:
    virtual ~TSide() = default;
    virtual QWidget& View() = 0;  // the widget that paints the plan
    virtual QRect Area() { return View().rect(); }  // the part of it that shows the plan
    virtual QScrollBar& Vertical() = 0;
    virtual QPoint SeatPoint(int Seat) = 0;
    virtual QPointF PicturePoint(QPointF ViewPoint) = 0;
    virtual void Place(bool ActualSize) = 0;
    virtual const char* Check() = 0;

    /** Runs Input and waits until the view has painted what it did. */
    bool Shown(const std::function<void()>& Input)
    {
        const int before = FPaints->Count;
        Input();
        return screen::ProcessUntil([&] { return FPaints->Count > before; });
    }
    /** Two seats well inside the view, far enough apart on the screen that clicks on one and
        then the other make no double click. */
    std::pair<int, int> TwoSeats()
    {
        const QRect inner = Area().adjusted(60, 60, -60, -60);
        int first = -1;
        for (int i = 0; i < Seats; ++i)
            if (inner.contains(SeatPoint(i))) {
                if (first < 0) first = i;
                else if ((SeatPoint(i) - SeatPoint(first)).manhattanLength() > 20) return {first, i};
            }
        return {-1, -1};
    }
    /** Whether the backing store shows the picture where no seat's outline comes near (the
        aisles), at points spread over the view. */
    bool ShowsPlan()
    {
        int shown = 0;
        const QRect view = Area();
        for (int y = 10; y < view.height() - 10; y += 9)
            for (int x = 10; x < view.width() - 10; x += 11) {
                // The picture pixels under this screen pixel, one of which it shows.
                const QPointF from = PicturePoint(QPointF(x, y)), to = PicturePoint(QPointF(x + 1, y + 1));
                const QRect under(QPoint(static_cast<int>(std::floor(from.x())), static_cast<int>(std::floor(from.y()))),
                                  QPoint(static_cast<int>(std::ceil(to.x())) - 1, static_cast<int>(std::ceil(to.y())) - 1));
                if (!InAisle(under.center(), 4 * under.width())) continue;
                const QRgb colour = screen::BackingPixel(View(), QPoint(x, y));
                bool found = false;
                for (int py = under.top(); py <= under.bottom() && !found; ++py)
                    for (int px = under.left(); px <= under.right() && !found; ++px)
                        found = Plan().Picture.pixel(px, py) == colour;
                if (!found) return false;
                ++shown;
            }
        return shown >= 3;
    }

private:
    // Whether the picture around P, within Reach, lies clear of the seats' outlines.
    static bool InAisle(QPoint P, int Reach)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = P + QPoint(dx, dy) * Reach;
                if (!Aisles().rect().contains(q) || Aisles().pixelIndex(q) == 0) return false;
            }
        return true;
    }
    // 1 where the plan's picture lies 12 pixels or more from every seat.
    static const QImage& Aisles()
    {
        static const QImage aisles = [] {
            QImage mask(Plan().Picture.size(), QImage::Format_Mono);
            mask.fill(1);
            for (const TSeatingPlan::TSeat& seat : Plan().Seats) {
                const QRect near = seat.Box.adjusted(-12, -12, 12, 12) & mask.rect();
                for (int y = near.top(); y <= near.bottom(); ++y)
                    for (int x = near.left(); x <= near.right(); ++x) mask.setPixel(x, y, 0);
            }
            return mask;
        }();
        return aisles;
    }

protected:
    std::unique_ptr<TPaintCounter> FPaints;
};

class TEditorSide : public TSide {
public:
    /** PanelsFollow false: the hot-spot list, the property panel and the status line are not
        told of the canvas's selection and pointer (the canvas's own share). */
    explicit TEditorSide(bool PanelsFollow)
    {
        const QString path = FDir.filePath("plan.bin");
        FWritten = WriteWholeFile(path, TShownPlanVistrel::FormData(Plan())).isEmpty();
        FWindow.resize(WindowSize);
        screen::ShowExposed(FWindow);
        FOpened = FWritten && FWindow.OpenFile(path);
        FPaints = std::make_unique<TPaintCounter>(*FWindow.Canvas());
        if (!PanelsFollow) {
            QObject::disconnect(FWindow.Canvas(), &TMapCanvas::selectionChanged, &FWindow, nullptr);
            QObject::disconnect(FWindow.Canvas(), &TMapCanvas::statusChanged, nullptr, nullptr);
        }
    }
    QWidget& View() override { return *FWindow.Canvas(); }
    QRect Area() override { return FWindow.Canvas()->ViewRect(); }
    QScrollBar& Vertical() override
    {
        for (QScrollBar* bar : FWindow.Canvas()->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical) return *bar;
        std::abort();
    }
    QPoint SeatPoint(int Seat) override { return FWindow.Canvas()->ToWidget(QPointF(Plan().Inside(Seat)) + QPointF(0.5, 0.5)).toPoint(); }
    QPointF PicturePoint(QPointF P) override { return FWindow.Canvas()->ToPicture(P); }
    void Place(bool ActualSize) override
    {
        TMapCanvas& canvas = *FWindow.Canvas();
        canvas.SetSelection({});
        if (ActualSize) {
            canvas.SetZoom(1);
            canvas.ScrollBy({-100000, -100000});
        } else {
            canvas.ZoomToFit();
        }
        screen::ProcessUntil([&] { return !canvas.updatesEnabled() || FPaints->Count > 0; });
    }
    const char* Check() override
    {
        if (!FWritten) return "the plan's form file could not be written";
        if (!FOpened) return "the plan did not open";
        if (FWindow.size() != WindowSize) return "the window is not 1000 x 700";
        if (!FWindow.Canvas()->isVisible()) return "the canvas is not shown";
        if (FWindow.Canvas()->Spots()->Count() != Seats) return "the map has not 20,000 hot spots";
        if (FWindow.Canvas()->PictureImage().size() != Plan().Picture.size()) return "the picture is not the plan's";
        return nullptr;
    }
    QSize ViewSize() const { return FWindow.Canvas()->ViewRect().size(); }

private:
    QTemporaryDir FDir;
    TEditorWindow FWindow;
    bool FWritten = false;
    bool FOpened = false;
};

// The lean Qt way of zooming a view with the wheel.
class TZoomingView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    void wheelEvent(QWheelEvent* Event) override
    {
        const double factor = std::pow(std::sqrt(2.0), Event->angleDelta().y() / 120.0);
        scale(factor, factor);
    }
};

class TGraphicsViewSide : public TSide {
public:
    explicit TGraphicsViewSide(QSize ViewportSize) : FView(&FScene)
    {
        FScene.addPixmap(QPixmap::fromImage(Plan().Picture));
        for (const TSeatingPlan::TSeat& seat : Plan().Seats) {
            QAbstractGraphicsShapeItem* item = nullptr;
            if (seat.Type == stRectangle) item = FScene.addRect(QRectF(seat.Box));
            else if (seat.Type == stEllipse) item = FScene.addEllipse(QRectF(seat.Box));
            else item = FScene.addPolygon(QPolygonF(QList<QPointF>(seat.Outline.begin(), seat.Outline.end())));
            item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        }
        FView.setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        FView.resize(ViewportSize);
        screen::ShowExposed(FView);
        FView.resize(ViewportSize * 2 - FView.viewport()->size());
        screen::ProcessUntil([&] { return FView.viewport()->size() == ViewportSize; });
        FPaints = std::make_unique<TPaintCounter>(*FView.viewport());
    }
    QWidget& View() override { return *FView.viewport(); }
    QScrollBar& Vertical() override { return *FView.verticalScrollBar(); }
    QPoint SeatPoint(int Seat) override { return FView.mapFromScene(QPointF(Plan().Inside(Seat)) + QPointF(0.5, 0.5)); }
    QPointF PicturePoint(QPointF P) override { return FView.viewportTransform().inverted().map(P); }
    void Place(bool ActualSize) override
    {
        FScene.clearSelection();
        if (ActualSize) {
            FView.resetTransform();
            FView.horizontalScrollBar()->setValue(FView.horizontalScrollBar()->minimum());
            FView.verticalScrollBar()->setValue(FView.verticalScrollBar()->minimum());
        } else {
            FView.fitInView(FScene.sceneRect(), Qt::KeepAspectRatio);
        }
        QCoreApplication::processEvents();
    }
    const char* Check() override
    {
        if (FScene.items().size() != Seats + 1) return "the scene has not the picture and 20,000 items";
        if (!FView.isVisible()) return "the view is not shown";
        return nullptr;
    }

private:
    QGraphicsScene FScene;
    TZoomingView FView;
};

// Made at first use and freed while the application still stands (its widgets need it).
std::unique_ptr<TEditorSide> TheEditor, TheCanvas;
std::unique_ptr<TGraphicsViewSide> ThePeer;

void FreeSides()
{
    ThePeer.reset();
    TheCanvas.reset();
    TheEditor.reset();
}

TEditorSide& Made(std::unique_ptr<TEditorSide>& Side, bool PanelsFollow)
{
    if (!Side) {
        if (!TheEditor && !TheCanvas) qAddPostRoutine(FreeSides);
        Side = std::make_unique<TEditorSide>(PanelsFollow);
    }
    return *Side;
}

TEditorSide& Editor() { return Made(TheEditor, true); }
TEditorSide& CanvasAlone() { return Made(TheCanvas, false); }

TGraphicsViewSide& Peer()
{
    if (!ThePeer) ThePeer = std::make_unique<TGraphicsViewSide>(Editor().ViewSize());
    return *ThePeer;
}

template <class TGet>
TSide* Ready(benchmark::State& state, TGet Get)
{
    TSide& side = Get();
    if (const char* why = side.Check()) {
        state.SkipWithError(why);
        return nullptr;
    }
    side.Place(state.range(0) == 1);
    if (!screen::ProcessUntil([&] { return side.ShowsPlan(); })) {
        state.SkipWithError("the view does not show the plan's picture");
        return nullptr;
    }
    return &side;
}

// A click on the vertical scroll bar's lower or upper arrow: a step of a twentieth of the view.
template <class TGet>
void Pan(benchmark::State& state, TGet Get)
{
    TSide* side = Ready(state, Get);
    if (!side) return;
    QScrollBar& bar = side->Vertical();
    if (bar.maximum() <= bar.minimum()) return state.SkipWithError("nothing to scroll");
    const QPoint down(bar.width() / 2, bar.height() - 4), up(bar.width() / 2, 4);
    bool downwards = true;
    for (auto _ : state) {
        const int before = bar.value();
        if (!side->Shown([&] { screen::ClickThroughWindow(bar, downwards ? down : up); }) || bar.value() == before)
            return state.SkipWithError("the scroll did not show");
        downwards = !downwards;
    }
}

// One notch in, one out, about a seat.
template <class TGet>
void Zoom(benchmark::State& state, TGet Get)
{
    TSide* side = Ready(state, Get);
    if (!side) return;
    const QPoint at = side->SeatPoint(side->TwoSeats().first);
    int notch = 1;
    for (auto _ : state) {
        if (!side->Shown([&] { screen::WheelThroughWindow(side->View(), at, notch); }))
            return state.SkipWithError("the zoom did not show");
        notch = -notch;
    }
}

// A click selecting one of two seats in turn.
template <class TGet>
void Select(benchmark::State& state, TGet Get)
{
    TSide* side = Ready(state, Get);
    if (!side) return;
    auto [from, to] = side->TwoSeats();
    for (auto _ : state) {
        if (!side->Shown([&] { screen::ClickThroughWindow(side->View(), side->SeatPoint(to)); }))
            return state.SkipWithError("the selection did not show");
        std::swap(from, to);
    }
}

// A seat pressed, then each step a move of a pixel one way or back with the button held.
template <class TGet>
void DragStep(benchmark::State& state, TGet Get)
{
    TSide* side = Ready(state, Get);
    if (!side) return;
    const int seat = side->TwoSeats().first;
    QWidget& view = side->View();
    QWindow& window = *view.window()->windowHandle();
    const QPoint at = view.mapTo(view.window(), side->SeatPoint(seat));
    screen::MoveThroughWindow(view, side->SeatPoint(seat));
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
    bool right = true;
    for (auto _ : state) {
        if (!side->Shown([&] { QTest::mouseMove(&window, at + QPoint(right ? 3 : 0, 0)); }))
            return state.SkipWithError("the drag step did not show");
        right = !right;
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

void BM_PanEditor(benchmark::State& state) { Pan(state, Editor); }
void BM_PanGraphicsView(benchmark::State& state) { Pan(state, Peer); }
void BM_ZoomEditor(benchmark::State& state) { Zoom(state, Editor); }
void BM_ZoomGraphicsView(benchmark::State& state) { Zoom(state, Peer); }
void BM_SelectEditor(benchmark::State& state) { Select(state, Editor); }
void BM_SelectGraphicsView(benchmark::State& state) { Select(state, Peer); }
void BM_DragStepEditor(benchmark::State& state) { DragStep(state, Editor); }
void BM_SelectCanvasAlone(benchmark::State& state) { Select(state, CanvasAlone); }
void BM_DragStepCanvasAlone(benchmark::State& state) { DragStep(state, CanvasAlone); }
void BM_DragStepGraphicsView(benchmark::State& state) { DragStep(state, Peer); }

}  // namespace

BENCHMARK(BM_PanEditor)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanGraphicsView)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEditor)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomGraphicsView)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectEditor)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectGraphicsView)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepEditor)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCanvasAlone)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepCanvasAlone)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepGraphicsView)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
