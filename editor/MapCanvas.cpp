/*
 * Draws a picture with hot spot outlines over it and turns mouse, wheel and key input into view
 * changes or calls on the current tool. FPan and FZoom define the whole view: a widget point is a
 * picture point times FZoom plus FPan. Zooming, scrolling and resizing all end in ClampPan, which
 * bounds the pan and then sets the scroll bars from it. FSelection is kept ascending and without
 * duplicates, which the painting and the comparison of selections depend on. A change of the undo
 * stack's index refreshes the cached outlines, prunes the selection and repaints.
 */
#include "MapCanvas.h"

#include "OutlineSnap.h"
#include "PolygonTool.h"
#include "SelectTool.h"
#include "ShapeTool.h"
#include "WandTool.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Both ends are powers of two, so eight zoom steps of sqrt(2) lead from 1 to either limit.
constexpr double MinZoom = 1.0 / 16, MaxZoom = 16;
constexpr double Margin = 16;  // widget pixels of background around the picture
// Beyond this many hot spots changing at once, the whole view is repainted.
constexpr std::size_t MostSpotsUpdatedApart = 64;
const QColor Background(64, 64, 64);

// How an outline is drawn: a dark stroke under a light one shows on any picture; a hot spot
// with a name (done) is tinted, one without is not; the selection stands out in orange.
struct TOutlineLook {
    QColor Fill;
    QColor Light;
    int LightWidth;  // screen pixels
};
// A fully transparent fill makes DrawOutlines skip the fill pass for this look.
const TOutlineLook UnnamedLook{Qt::transparent, QColor(255, 255, 255), 1};
const TOutlineLook NamedLook{QColor(40, 220, 120, 60), QColor(150, 255, 190), 1};
const TOutlineLook SelectedLook{QColor(255, 160, 0, 70), QColor(255, 170, 0), 2};

// One look's outlines. One larger than its strokes on the screen is stroked and filled; inside
// a smaller one every pixel is stroked over, so it is drawn as its bounds, which look the same
// at that size and cost a fraction of a path (at the plan's zoom to fit: 20,000 seats).
struct TOutlineGroup {
    QPainterPath Shapes;
    // Bounds in picture coordinates; they are stroked but never filled.
    QVector<QRectF> Boxes;
};

// Whether Bounds, at Zoom screen pixels per picture pixel, is larger than the strokes of Look.
bool LargerThanStrokes(const QRectF& Bounds, const TOutlineLook& Look, double Zoom)
{
    // The dark line adds one pixel to the light ones, so the selected look covers 3. A 10 pixel
    // wide square is 2.5 wide at zoom 1/4 and becomes a box; at 1/2 it is 5 wide and keeps its
    // path. One long side is enough, so a thin strip keeps its shape too.
    const double strokes = Look.LightWidth + 1;
    return Bounds.width() * Zoom > strokes || Bounds.height() * Zoom > strokes;
}

// Expects a painter already scaled by Zoom, with Group in picture coordinates. Collecting a look's
// outlines in one group means one pen change per stroke pass rather than one per hot spot.
void DrawOutlines(QPainter& Painter, const TOutlineGroup& Group, const TOutlineLook& Look, double Zoom)
{
    if (Group.Shapes.isEmpty() && Group.Boxes.isEmpty()) return;
    if (!Group.Shapes.isEmpty() && Look.Fill.alpha() > 0) Painter.fillPath(Group.Shapes, Look.Fill);
    Painter.setBrush(Qt::NoBrush);
    // Thin cosmetic pens only, a wider line being thin ones a screen pixel apart: a thin pen
    // draws thousands of outlines at a fraction of a wide one's cost. The dark line lies a
    // screen pixel below and right of the light ones.
    const auto strokeAt = [&](const QColor& Colour, int Offset) {
        QPen pen(Colour, 1);
        pen.setCosmetic(true);
        Painter.setPen(pen);
        // The painter is scaled, so one screen pixel is 1 / Zoom units: at zoom 4 an offset of 2
        // is half a picture pixel. The cosmetic pen's width ignores the scale, but its position
        // does not.
        Painter.translate(Offset / Zoom, Offset / Zoom);
        if (!Group.Shapes.isEmpty()) Painter.drawPath(Group.Shapes);
        if (!Group.Boxes.isEmpty()) Painter.drawRects(Group.Boxes);
        Painter.translate(-Offset / Zoom, -Offset / Zoom);
    };
    // The dark line goes first so that the light ones cover it where they cross. For the selected
    // look it lies at offset 2 and the light lines at 0 and 1.
    strokeAt(QColor(0, 0, 0, 220), Look.LightWidth);
    for (int offset = 0; offset < Look.LightWidth; ++offset) strokeAt(Look.Light, offset);
}
}  // namespace

TMapCanvas::TMapCanvas(QUndoStack& Stack, QWidget* Parent)
    : QWidget(Parent), FStack(Stack), FSelectAllAction(new QAction(tr("Select &all"), this)),
      FHorizontal(new QScrollBar(Qt::Horizontal, this)), FVertical(new QScrollBar(Qt::Vertical, this))
{
    // These two are also reached by their own type, so their plain pointers are taken before
    // ownership moves into FTools.
    auto polygon = std::make_unique<TPolygonTool>(*this);
    auto wand = std::make_unique<TWandTool>(*this);
    FPolygonTool = polygon.get();
    FWandTool = wand.get();
    // The order must match TTool, because CurrentTool uses the enum's value as the index.
    FTools = {std::make_unique<TSelectTool>(*this), std::make_unique<TShapeTool>(*this, stRectangle),
              std::make_unique<TShapeTool>(*this, stEllipse), std::move(polygon), std::move(wand)};
    // Without tracking, Qt sends moves only while a button is down, and the status text would
    // stand still as the pointer hovers.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before painting, so paintEvent has to cover each exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {FHorizontal, FVertical}) {
        // Clicking a bar must not take the keyboard from the canvas, and the bar would otherwise
        // inherit the tool's cursor.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        connect(bar, &QScrollBar::valueChanged, this, [this] { GuardEntryPoint([&] { ScrollBarMoved(); }); });
    }
    FSelectAllAction->setShortcut(QKeySequence::SelectAll);
    // The shortcut works while the canvas or a child of it has the focus, which leaves Ctrl+A in a
    // text field elsewhere alone.
    FSelectAllAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(FSelectAllAction);
    connect(FSelectAllAction, &QAction::triggered, this, [this] { GuardEntryPoint([&] { SelectAll(); }); });
    // Comes after a push, an undo or a redo. The outlines are refreshed first, so that a listener
    // told of a pruned selection finds them current; an edit that leaves the count unchanged would
    // not be noticed by Outlines().
    connect(&FStack, &QUndoStack::indexChanged, this, [this] {
        if (Spots()) FOutlines.Refresh(*Spots());
        PruneSelection();
        update();
    });
}

// Defined here because the unique_ptrs in FTools need the complete tool types, which the header
// only declares.
TMapCanvas::~TMapCanvas() = default;

void TMapCanvas::SetControl(TVistrel* Control)
{
    // The tool lets go while FControl still points to the old control; after the next line its hot
    // spots are out of reach.
    CurrentTool().Deactivate();
    FControl = Control;
    FPanning = false;
    FSelection.clear();
    FOutlines.Clear();
    if (Spots()) FOutlines.Refresh(*Spots());
    const QImage picture = PictureImage();
    const QRect view = ViewRect();
    // The margins count as well: an 800 pixel wide picture needs a view of 832 to be shown at zoom
    // 1.
    if (!picture.isNull() && (picture.width() + 2 * Margin > view.width() || picture.height() + 2 * Margin > view.height()))
        ZoomToFit();
    else
        SetZoom(1);
    // Sent even if nothing was selected before, since the same indexes would now mean another
    // map's hot spots.
    emit selectionChanged();
    update();
}

THotSpots* TMapCanvas::Spots() const { return FControl ? FControl->HotSpots() : nullptr; }

// Compares counts only, so a change from outside that keeps the count is not seen here. The cache
// is mutable to let this const method refresh it.
const TOutlineCache& TMapCanvas::Outlines() const
{
    // Edits outside the undo stack (a program writing the model) are found out by the count.
    if (Spots() && FOutlines.Count() != Spots()->Count()) FOutlines.Refresh(*Spots());
    return FOutlines;
}

QImage TMapCanvas::PictureImage() const
{
    if (!FControl || !FControl->Picture()->Graphic()) return {};
    return FControl->Picture()->Graphic()->Image();
}

void TMapCanvas::SetTool(TTool Tool)
{
    // Must precede the assignment, because CurrentTool reads FTool. Choosing the current tool
    // again does not deactivate it.
    if (Tool != FTool) CurrentTool().Deactivate();
    FTool = Tool;
    setCursor(CurrentTool().Cursor());
    update();
}

void TMapCanvas::ClosePolygon() { FPolygonTool->Close(); }
void TMapCanvas::AbandonPolygon() { FPolygonTool->Abandon(); }
const TPoints& TMapCanvas::PolygonInProgress() const { return FPolygonTool->InProgress(); }

QPen TMapCanvas::PreviewPen()
{
    QPen pen(Qt::white, 1, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}

// --- selection -------------------------------------------------------------------------------

void TMapCanvas::SetSelection(std::vector<int> Indexes)
{
    // Brings the indexes into the form FSelection keeps: {5, 2, 5} becomes {2, 5}. The set
    // difference below and the binary search in PaintOutlines need that order.
    std::sort(Indexes.begin(), Indexes.end());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    // Ends the exchange when a listener hands the same selection back; without it the two could
    // signal each other endlessly.
    if (Indexes == FSelection) return;
    std::vector<int> changed;
    // Collects what enters or leaves the selection: from {1, 2, 3} to {2, 3, 4} that is {1, 4}.
    std::set_symmetric_difference(FSelection.begin(), FSelection.end(), Indexes.begin(), Indexes.end(),
                                  std::back_inserter(changed));
    // The handles go with a single selection, wherever it changes.
    if (FSelection.size() == 1) changed.push_back(FSelection.front());
    // Going from {1, 2} to {2}, the difference holds just 1, yet 2 gains handles and has to be
    // repainted as well.
    if (Indexes.size() == 1) changed.push_back(Indexes.front());
    FSelection = std::move(Indexes);
    PruneSelection();
    UpdateSpots(changed);
    emit selectionChanged();
}

void TMapCanvas::SelectAll()
{
    if (!Spots()) return;
    std::vector<int> all(static_cast<std::size_t>(Spots()->Count()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    SetSelection(std::move(all));
}

// Drops indexes past the end after the list has shrunk: with 5 hot spots left, {2, 7} becomes {2}.
// remove_if keeps the order, so the rest stays ascending, and the signal is sent only if something
// was dropped.
void TMapCanvas::PruneSelection()
{
    const int count = Spots() ? Spots()->Count() : 0;
    const auto gone = std::remove_if(FSelection.begin(), FSelection.end(),
                                     [count](int i) { return i < 0 || i >= count; });
    if (gone == FSelection.end()) return;
    FSelection.erase(gone, FSelection.end());
    emit selectionChanged();
}

void TMapCanvas::DeleteSelection()
{
    if (CurrentTool().Delete()) return;
    if (!Spots() || FSelection.empty()) return;
    // The stack takes ownership and executes the command at once; its indexChanged then updates
    // the outlines and the selection through the constructor's handler.
    FStack.push(new TRemoveHotSpotsCommand(*Spots(), FSelection));
}

int TMapCanvas::SpotAt(QPointF PicturePoint) const
{
    if (!Spots()) return -1;
    // Rounds down rather than towards zero: -0.3 belongs to pixel -1, outside the picture, where a
    // plain cast would give 0.
    const int x = static_cast<int>(std::floor(PicturePoint.x()));
    const int y = static_cast<int>(std::floor(PicturePoint.y()));
    std::vector<int> near;
    // The box reaches two pixels beyond the hit pixel on each side and merely gathers candidates;
    // HitTest decides. The backward walk needs them in ascending order.
    Outlines().Query(QRectF(x - 2, y - 2, 5, 5), near);
    // The last in the list lies on top, as in the control.
    for (auto i = near.rbegin(); i != near.rend(); ++i)
        if (Spots()->Items(*i)->Shape().HitTest(x, y) != 0) return *i;
    return -1;
}

// --- repainting ------------------------------------------------------------------------------

void TMapCanvas::UpdatePictureArea(const QRectF& Area, double Around)
{
    const QRectF widget = QRectF(ToWidget(Area.topLeft()), ToWidget(Area.bottomRight())).normalized();
    // toAlignedRect rounds outwards, so partly covered pixels are included, and the intersection
    // keeps the request off the scroll bars.
    update(widget.adjusted(-Around, -Around, Around, Around).toAlignedRect() & ViewRect());
}

void TMapCanvas::UpdateSpots(const std::vector<int>& Indexes)
{
    if (Indexes.size() > MostSpotsUpdatedApart) {
        update();
        return;
    }
    for (int i : Indexes)
        if (i >= 0 && i < Outlines().Count()) UpdateSpot(i);
}

void TMapCanvas::UpdateSpot(int Index)
{
    // The strokes reach a few pixels beyond the outline, a single selection's handles further.
    const QRectF bounds = FOutlines.Bounds(Index);
    const QRectF widget = QRectF(ToWidget(bounds.topLeft()), ToWidget(bounds.bottomRight())).normalized();
    // These distances are widget pixels, added after the conversion, so they stay the same at any
    // zoom.
    QRectF area = widget.adjusted(-3, -3, 3, 3);
    if (FSelection.size() == 1 && FSelection.front() == Index) area = area.united(widget.adjusted(-14, -32, 14, 14));
    update(area.toAlignedRect() & ViewRect());
}

void TMapCanvas::OutlineMoved(int Index)
{
    if (!Spots() || Index < 0 || Index >= Outlines().Count()) return;
    // Called on both sides of the update: the first call repaints the old bounds, the second the
    // new. With the second alone, the outline would remain on the screen where it was.
    UpdateSpot(Index);
    FOutlines.Update(*Spots(), Index);
    UpdateSpot(Index);
}

// --- the view --------------------------------------------------------------------------------

QRect TMapCanvas::ViewRect() const
{
    // Room for both bars is set aside even when there is nothing to scroll, so the view's size
    // does not depend on the zoom. A widget smaller than its bars gives an empty view, not a
    // negative one.
    return QRect(0, 0, std::max(0, width() - FVertical->sizeHint().width()),
                 std::max(0, height() - FHorizontal->sizeHint().height()));
}

void TMapCanvas::resizeEvent(QResizeEvent*)
{
    const QRect view = ViewRect();
    FHorizontal->setGeometry(0, view.height(), view.width(), height() - view.height());
    FVertical->setGeometry(view.width(), 0, width() - view.width(), view.height());
    ClampPan();
}

void TMapCanvas::SetZoom(double Zoom, QPointF Anchor)
{
    Zoom = std::clamp(Zoom, MinZoom, MaxZoom);
    // Whole steps of sqrt(2) from 1 land exactly on powers of two instead of a hair beside.
    const double steps = std::log2(Zoom) * 2;
    // Two steps up from 1 multiply to 2.0000000000000004; that is within the tolerance of step 2
    // and becomes exactly 2. A zoom between steps, such as one from ZoomToFit, is left as it is.
    if (std::abs(steps - std::round(steps)) < 1e-9) Zoom = std::exp2(std::round(steps) / 2);
    // A negative x stands for an omitted anchor.
    if (Anchor.x() < 0) Anchor = QRectF(ViewRect()).center();
    // Has to be read with the old zoom and pan, before either changes. With pan 16 and zoom 1,
    // anchor 116 shows picture point 100; at zoom 2 the pan becomes 116 - 200 = -84, and 100 is
    // still shown at 116.
    const QPointF fixed = ToPicture(Anchor);
    FZoom = Zoom;
    FPan = Anchor - fixed * FZoom;
    ClampPan();
    update();
    Report(FPointer);
}

void TMapCanvas::ZoomIn()
{
    SetZoom(FZoom * ZoomStep, underMouse() ? FPointer : QPointF(-1, -1));
}

void TMapCanvas::ZoomOut()
{
    SetZoom(FZoom / ZoomStep, underMouse() ? FPointer : QPointF(-1, -1));
}

void TMapCanvas::ZoomToFit()
{
    const QImage picture = PictureImage();
    if (picture.isNull()) return;
    const QRect view = ViewRect();
    // The tighter direction decides: a view of 832 by 632 leaves 800 by 600, so a picture of 1600
    // by 1200 gets 0.5. A view smaller than the margins gives a negative value, which the clamp
    // raises to MinZoom.
    const double fit = std::min((view.width() - 2 * Margin) / picture.width(), (view.height() - 2 * Margin) / picture.height());
    FZoom = std::clamp(fit, MinZoom, MaxZoom);
    ClampPan();
    update();
}

void TMapCanvas::ClampPan()
{
    const QImage picture = PictureImage();
    const QSizeF shown = picture.isNull() ? QSizeF() : QSizeF(picture.size()) * FZoom;
    const QRect view = ViewRect();
    auto clamp = [](double Pan, double Shown, double View) {
        // Rounding keeps a centred picture on whole widget pixels. Past this line the picture with
        // its margins exceeds the view, so the lower bound below is less than the upper, as
        // std::clamp requires: view 500 and shown 1000 allow -516 to 16.
        if (Shown + 2 * Margin <= View) return std::round((View - Shown) / 2);  // centred
        return std::clamp(Pan, View - Shown - Margin, Margin);
    };
    FPan = QPointF(clamp(FPan.x(), shown.width(), view.width()), clamp(FPan.y(), shown.height(), view.height()));
    SyncScrollBars();
}

void TMapCanvas::SyncScrollBars()
{
    const QImage picture = PictureImage();
    const QSizeF shown = picture.isNull() ? QSizeF() : QSizeF(picture.size()) * FZoom;
    const QRect view = ViewRect();
    // Setting a range or value can emit valueChanged; without the flag ScrollBarMoved would write
    // the bar's rounded value back into the pan.
    FSyncing = true;
    auto sync = [](QScrollBar* Bar, double Pan, double Shown, int View) {
        // The range is what does not fit: 1000 shown in a view of 500 gives 1032 - 500 = 532. Pan
        // 16 then maps to value 0 and pan -516 to 532.
        const int range = std::max(0, static_cast<int>(std::ceil(Shown + 2 * Margin)) - View);
        Bar->setRange(0, range);
        Bar->setPageStep(View);
        Bar->setSingleStep(std::max(1, View / 20));
        Bar->setValue(range > 0 ? static_cast<int>(std::lround(Margin - Pan)) : 0);
    };
    sync(FHorizontal, FPan.x(), shown.width(), view.width());
    sync(FVertical, FPan.y(), shown.height(), view.height());
    FSyncing = false;
}

void TMapCanvas::ScrollBarMoved()
{
    if (FSyncing) return;
    QPointF to = FPan;
    // A bar without a range belongs to a centred direction; taking its value 0 would move the
    // picture to the margin.
    if (FHorizontal->maximum() > 0) to.setX(Margin - FHorizontal->value());
    if (FVertical->maximum() > 0) to.setY(Margin - FVertical->value());
    // The pointer is on the scroll bar: the status line keeps what it said of the picture.
    const QPointF pointer = std::exchange(FPointer, QPointF(-1, -1));
    ScrollBy(FPan - to);
    // While FPointer was negative, the Report inside ScrollBy returned at once.
    FPointer = pointer;
}

void TMapCanvas::ScrollBy(QPointF Delta)
{
    const QPointF before = FPan;
    FPan -= Delta;
    ClampPan();
    // The distance really moved, which the clamp may have made shorter than Delta. At an edge it
    // is zero and nothing is repainted.
    const QPointF moved = FPan - before;
    const int dx = static_cast<int>(std::lround(moved.x())), dy = static_cast<int>(std::lround(moved.y()));
    // Only the strip brought into view is painted and the rest of the view moved, when the
    // view moves by whole pixels; an edge reached at a fraction of one repaints it all.
    if (std::abs(moved.x() - dx) > 1e-9 || std::abs(moved.y() - dy) > 1e-9) update();
    else if (dx != 0 || dy != 0) scroll(dx, dy, ViewRect());
    Report(FPointer);
}

QPoint TMapCanvas::PixelAt(QPointF WidgetPoint) const
{
    const QPointF p = ToPicture(WidgetPoint);
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

// Needs Spots() to be non-null, because SnapPoint dereferences it; the mouse handlers test that
// first.
TToolEvent TMapCanvas::ToolEvent(const QMouseEvent& Event) const
{
    TToolEvent tool;
    tool.Widget = Event.position();
    tool.Pixel = PixelAt(tool.Widget);
    tool.Raw = ToPicture(tool.Widget);
    tool.Snap = !(Event.modifiers() & Qt::AltModifier);
    // With Alt held the point stays fractional. Otherwise it is snapped, leaving out the outlines
    // the tool excludes.
    tool.Picture = tool.Snap ? SnapPoint(tool.Raw, CurrentTool().SnapExclusions()) : tool.Raw;
    tool.Button = Event.button();
    tool.Modifiers = Event.modifiers();
    return tool;
}

QPointF TMapCanvas::SnapPoint(QPointF Raw, const std::vector<int>& Exclude) const
{
    if (const std::optional<QPointF> snapped = SnapToOutlines(Outlines(), *Spots(), Raw, SnapRadius(), Exclude)) return *snapped;
    // The pixel's upper left corner: (12.7, 3.2) gives (12, 3).
    return QPointF(std::floor(Raw.x()), std::floor(Raw.y()));
}

// --- input -----------------------------------------------------------------------------------

void TMapCanvas::mousePressEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        FPointer = Event->position();
        // A press that starts a pan is kept from the tool.
        if (Event->button() == Qt::MiddleButton || (Event->button() == Qt::LeftButton && FSpaceHeld)) {
            FPanning = true;
            FPanFrom = Event->position();
            return;
        }
        if (Spots()) CurrentTool().Press(ToolEvent(*Event));
    });
}

void TMapCanvas::mouseMoveEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (FPanning) {
            // Moving 10 pixels right gives -10, which ScrollBy subtracts, so the picture follows
            // the pointer. Each step is measured from the last one, not from the press.
            ScrollBy(FPanFrom - Event->position());
            FPanFrom = Event->position();
        } else if (Spots()) {
            CurrentTool().Move(ToolEvent(*Event));
        }
        FPointer = Event->position();
        Report(FPointer);
    });
}

void TMapCanvas::mouseReleaseEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        // FPanning decides, not FSpaceHeld, so letting go of Space during a drag does not cut the
        // pan short.
        if (FPanning && (Event->button() == Qt::MiddleButton || Event->button() == Qt::LeftButton)) {
            FPanning = false;
            return;
        }
        if (Spots()) CurrentTool().Release(ToolEvent(*Event));
    });
}

void TMapCanvas::mouseDoubleClickEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        // Qt sends this instead of a second press, so a tool sees Press, Release, DoubleClick and
        // Release.
        if (Spots() && !FPanning) CurrentTool().DoubleClick(ToolEvent(*Event));
    });
}

void TMapCanvas::wheelEvent(QWheelEvent* Event)
{
    GuardEntryPoint([&] {
        const bool ctrl = Event->modifiers() & Qt::ControlModifier;
        if (!ctrl && !Event->pixelDelta().isNull()) {  // a touchpad's two-finger scroll
            // The sign is turned because a positive delta moves the content right or down, while
            // ScrollBy takes the view's movement.
            ScrollBy(-QPointF(Event->pixelDelta()));
            return;
        }
        const QPoint delta = Event->angleDelta();
        if ((Event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0)) {  // sideways
            // Shift may leave the turn in y or have it reported in x, and the sum serves both. One
            // notch of 120 scrolls 60 pixels.
            ScrollBy(QPointF(-(delta.y() + delta.x()), 0) / 2.0);
            return;
        }
        // A mouse wheel zooms about the pointer, a step per notch (120 eighths of a degree).
        FWheelRest += delta.y();
        // Division truncates towards zero and the rest keeps its sign: three turns of 50 make one
        // step and leave 30, three of -50 make one step back and leave -30.
        const int steps = FWheelRest / 120;
        FWheelRest -= steps * 120;
        if (steps != 0) SetZoom(FZoom * std::pow(ZoomStep, steps), Event->position());
    });
}

void TMapCanvas::keyPressEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        // The tool has first claim on a key; an Escape it uses does not also clear the selection.
        if (CurrentTool().Key(*Event)) return;
        switch (Event->key()) {
        case Qt::Key_Space:
            FSpaceHeld = true;
            setCursor(Qt::OpenHandCursor);
            break;
        case Qt::Key_Escape: SetSelection({}); break;
        default: QWidget::keyPressEvent(Event);
        }
    });
}

void TMapCanvas::keyReleaseEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        // A held key can send repeated releases; only the real one ends the panning mode.
        if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
            FSpaceHeld = false;
            setCursor(CurrentTool().Cursor());
        } else {
            QWidget::keyReleaseEvent(Event);
        }
    });
}

void TMapCanvas::Report(QPointF WidgetPoint)
{
    // A negative x means that no pointer position is known, as before the first mouse event.
    if (!Spots() || WidgetPoint.x() < 0) return;
    const QPoint pixel = PixelAt(WidgetPoint);
    QString text = tr("%1, %2").arg(pixel.x()).arg(pixel.y());
    const int spot = SpotAt(ToPicture(WidgetPoint));
    if (spot >= 0) {
        const QString name = Spots()->Items(spot)->Name();
        text += tr("  on %1").arg(name.isEmpty() ? tr("hot spot %1").arg(spot) : name);
    }
    text += tr("  zoom %1%").arg(std::lround(FZoom * 100));
    emit statusChanged(text);
}

// --- painting --------------------------------------------------------------------------------

void TMapCanvas::paintEvent(QPaintEvent* Event)
{
    GuardEntryPoint([&] {
        QPainter painter(this);
        // The corner between the scroll bars belongs to neither.
        const QRect view = ViewRect();
        // QRect's right and bottom are the last pixels inside, hence the + 1. The oversized
        // rectangle is cut down by the event's.
        painter.fillRect(QRect(view.right() + 1, view.bottom() + 1, width(), height()) & Event->rect(), palette().window());
        const QRect exposed = Event->rect() & view;
        painter.setClipRect(exposed);
        painter.fillRect(exposed, Background);
        PaintPicture(painter, exposed);
        painter.save();
        // Translating before scaling matches ToWidget; the other way round the pan would be
        // multiplied by the zoom.
        painter.translate(FPan);
        painter.scale(FZoom, FZoom);
        // Strokes reach a few widget pixels beyond an outline's bounds.
        const double reach = 4 / FZoom;
        const QRectF area = QRectF(ToPicture(exposed.topLeft()), ToPicture(exposed.bottomRight() + QPoint(1, 1)))
                                .adjusted(-reach, -reach, reach, reach);
        PaintOutlines(painter, area);
        // Drawn in picture coordinates, under the scaled painter; the overlay after restore() is
        // in widget coordinates and keeps its size at any zoom.
        CurrentTool().PaintPreview(painter);
        painter.restore();
        CurrentTool().PaintOverlay(painter);
    });
}

void TMapCanvas::PaintPicture(QPainter& Painter, const QRect& Exposed) const
{
    const QImage picture = PictureImage();
    if (picture.isNull()) return;
    // Only the whole picture pixels under the exposed area are drawn.
    const QPointF from = ToPicture(Exposed.topLeft()), to = ToPicture(Exposed.bottomRight() + QPoint(1, 1));
    // The second corner is inclusive, hence the - 1: an edge at 10.2 ends with pixel 10, one at
    // exactly 10 with pixel 9.
    const QRect source = QRect(QPoint(static_cast<int>(std::floor(from.x())), static_cast<int>(std::floor(from.y()))),
                               QPoint(static_cast<int>(std::ceil(to.x())) - 1, static_cast<int>(std::ceil(to.y())) - 1)) &
                         picture.rect();
    if (source.isEmpty()) return;
    // Placed from whole picture pixels, so a partial repaint lines up with what is already on the
    // screen; the clip cuts off the excess.
    const QRectF target(ToWidget(source.topLeft()), QSizeF(source.size()) * FZoom);
    Painter.drawImage(target, picture, source);
}

void TMapCanvas::PaintOutlines(QPainter& Painter, const QRectF& Area) const
{
    if (!Spots()) return;
    std::vector<int> shown;
    Outlines().Query(Area, shown);
    TOutlineGroup unnamed, named, selected;
    for (int i : shown) {
        // Being selected takes precedence over having a name, so each outline lands in exactly one
        // group.
        const bool isSelected = std::binary_search(FSelection.begin(), FSelection.end(), i);
        const bool isNamed = !isSelected && !Spots()->Items(i)->Name().isEmpty();
        TOutlineGroup& into = isSelected ? selected : isNamed ? named : unnamed;
        const TOutlineLook& look = isSelected ? SelectedLook : isNamed ? NamedLook : UnnamedLook;
        if (LargerThanStrokes(FOutlines.Bounds(i), look, FZoom)) into.Shapes.addPath(FOutlines.Path(i));
        else into.Boxes.append(FOutlines.Bounds(i));
    }
    // Unsmoothed: a line along pixel edges stays one sharp pixel wide instead of two faint
    // halves, and thousands of outlines draw several times faster.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    // The groups are painted in this order, not in list order, so a selected outline shows even
    // under a hot spot that lies above it.
    DrawOutlines(Painter, unnamed, UnnamedLook, FZoom);
    DrawOutlines(Painter, named, NamedLook, FZoom);
    DrawOutlines(Painter, selected, SelectedLook, FZoom);
}
