/*
 * Turns mouse events on the canvas into selection changes and outline edits, and paints the
 * handles for them. A press chooses one kind of drag, and StartEdit records the outlines it will
 * touch. Each move rebuilds the live hot spots from those records, not from the previous step, and
 * the release compares the two and pushes one undo command if they differ. The selected vertex is
 * kept with the serial of its hot spot, and SelectedVertex checks both before giving it out.
 */
#include "SelectTool.h"

#include "MapCanvas.h"
#include "OutlineSnap.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/HotSpots.h>

#include <QLineF>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double HandleRadius = 4;     // screen pixels
constexpr double VertexRadius = 3;     // screen pixels
constexpr double HandleOffset = 6;     // screen pixels the corner handles stand off the box
constexpr double TurnHandleLift = 24;  // screen pixels above the box's top edge
// The vertices of the moved hot spots tried against their neighbours' for a snap.
constexpr std::size_t MostVerticesSnapped = 512;

// With y growing downwards, a point to the right gives 0, one below 90 and one straight above -90.
double Degrees(QPointF V) { return std::atan2(V.y(), V.x()) * 180.0 / std::numbers::pi; }

// Tests a square with one pixel of slack: a corner handle of radius 4 is hit up to 5 pixels away
// on each axis.
bool Near(QPointF A, QPointF B, double Radius)
{
    return std::abs(A.x() - B.x()) <= Radius + 1 && std::abs(A.y() - B.y()) <= Radius + 1;
}

QPointF Whole(QPointF P) { return QPointF(std::round(P.x()), std::round(P.y())); }

THotSpotOutline Translated(const THotSpotOutline& Outline, QPointF By)
{
    THotSpotOutline moved = Outline;
    for (QPointF& p : moved.Points) p += By;
    return moved;
}
}  // namespace

// A result of 0 or more also tells the callers that Spots() is not null.
int TSelectTool::Single() const
{
    return FCanvas.Selection().size() == 1 && FCanvas.Spots() ? FCanvas.Selection().front() : -1;
}

// Reads the canvas's drawn outlines, not the hot spot itself. Edits take their rings from
// EditableRings, hence the HasVertex checks where an index passes from one to the other.
std::vector<TPoints> TSelectTool::Rings() const
{
    const int single = Single();
    if (single < 0 || single >= FCanvas.Outlines().Count()) return {};
    return FCanvas.Outlines().Rings(single);
}

// The order matters: index 4 means turning, and 0 to 3 run round the box so that adding 2 gives
// the opposite corner. The offsets are added after ToWidget and so stay in screen pixels.
std::vector<QPointF> TSelectTool::HandlePoints() const
{
    const int single = Single();
    if (single < 0) return {};
    const QRectF box = FCanvas.Spots()->Items(single)->ExtentsBox();
    const QPointF tl = FCanvas.ToWidget(box.topLeft()), br = FCanvas.ToWidget(box.bottomRight());
    const double o = HandleOffset;
    return {tl + QPointF(-o, -o), QPointF(br.x() + o, tl.y() - o), br + QPointF(o, o), QPointF(tl.x() - o, br.y() + o),
            QPointF((tl.x() + br.x()) / 2, tl.y() - TurnHandleLift)};
}

// Corner handles never compete for a point: they stand at least 12 pixels apart even on an empty
// box, and each reaches only 5.
int TSelectTool::HandleAt(QPointF WidgetPoint) const
{
    const std::vector<QPointF> handles = HandlePoints();
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (Near(handles[i], WidgetPoint, HandleRadius)) return static_cast<int>(i);
    return -1;
}

TVertexRef TSelectTool::VertexAt(QPointF WidgetPoint) const
{
    const std::vector<TPoints> rings = Rings();
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t i = 0; i < rings[r].size(); ++i)
            if (Near(FCanvas.ToWidget(rings[r][i]), WidgetPoint, VertexRadius))
                return {static_cast<int>(r), static_cast<int>(i)};
    return {};
}

// The serial catches a selection that has gone to another hot spot since the vertex was picked,
// and HasVertex an outline that no longer has that vertex.
TVertexRef TSelectTool::SelectedVertex() const
{
    const int single = Single();
    if (single < 0 || FCanvas.Spots()->Items(single)->Serial() != FVertexSpot) return {};
    return HasVertex(Rings(), FVertex) ? FVertex : TVertexRef{};
}

// Dividing by the zoom keeps the reach constant on screen: 6 widget pixels are 3 picture pixels at
// zoom 2 and 12 at zoom 0.5.
bool TSelectTool::NearSelectedEdge(QPointF WidgetPoint) const
{
    return NearestEdge(Rings(), FCanvas.ToPicture(WidgetPoint), (HandleRadius + 2) / FCanvas.Zoom()).has_value();
}

// Keeps a dragged outline from snapping to itself. FStarts follows the order of the selection, so
// the indexes are sorted here.
std::vector<int> TSelectTool::SnapExclusions() const
{
    std::vector<int> editing;
    for (const TStart& start : FStarts) editing.push_back(start.Index);
    std::sort(editing.begin(), editing.end());
    return editing;
}

// --- pressing --------------------------------------------------------------------------------

void TSelectTool::Press(const TToolEvent& Event)
{
    // Handles are tried first, then vertices, then the selected edge, since they often lie over a
    // hot spot that would otherwise take the press.
    if (Event.Button != Qt::LeftButton || !FCanvas.Spots()) return;
    FFrom = Event.Picture;
    FFromRaw = Event.Raw;
    FHandle = HandleAt(Event.Widget);
    if (FHandle >= 0) {
        StartEdit(FHandle == 4 ? TDrag::Turn : TDrag::Resize);
        return;
    }
    const TVertexRef vertex = VertexAt(Event.Widget);
    if (vertex.Ring >= 0) {
        FVertex = vertex;
        FVertexSpot = FCanvas.Spots()->Items(Single())->Serial();
        StartEdit(TDrag::Vertex);
        FCanvas.UpdatePictureArea(FCanvas.Outlines().Bounds(Single()));
        return;
    }
    const bool adding = Event.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    // A press on the selected outline's edge keeps it selected: the start of a double click
    // that adds a vertex there.
    const int under = FCanvas.SpotAt(Event.Raw);
    if (!adding && (under < 0 || under == Single()) && NearSelectedEdge(Event.Widget)) {
        StartEdit(TDrag::Move);
        return;
    }
    PressSpot(Event);
}

void TSelectTool::PressSpot(const TToolEvent& Event)
{
    const int spot = FCanvas.SpotAt(Event.Raw);
    std::vector<int> selection = FCanvas.Selection();
    const bool adding = Event.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool selected = std::find(selection.begin(), selection.end(), spot) != selection.end();
    FVertex = {};
    if (spot < 0) {
        if (!adding) FCanvas.SetSelection({});
        FDrag = TDrag::Band;
        FBandFrom = FBandTo = Event.Widget;
        return;
    }
    // With 2 and 5 selected, Shift on 5 leaves 2, Shift on 7 gives 2, 5 and 7, and a plain press
    // on 7 gives 7 alone. A plain press on 5 changes nothing, so both can be dragged together.
    if (adding && selected) std::erase(selection, spot);
    else if (adding) selection.push_back(spot);
    else if (!selected) selection = {spot};
    FCanvas.SetSelection(selection);
    // A hot spot just taken out of the selection must not start a drag of those that remain.
    if (!(adding && selected)) StartEdit(TDrag::Move);
}

// Records the state the whole drag is computed from: DragTo rebuilds from it, Finish compares
// against it and Deactivate restores it. Kinds other than Move edit the one selected hot spot, so
// Single() must not be -1 for them.
void TSelectTool::StartEdit(TDrag Drag)
{
    FDrag = Drag;
    FTurnedRectangle = false;
    FStarts.clear();
    const std::vector<int> edited = Drag == TDrag::Move ? FCanvas.Selection() : std::vector<int>{Single()};
    for (int index : edited) FStarts.push_back({index, THotSpotOutline::Of(*FCanvas.Spots()->Items(index))});
    FStartRings = Drag == TDrag::Vertex ? EditableRings(FStarts.front().Outline) : std::vector<TPoints>{};
    FMovedVertices.clear();
    if (Drag != TDrag::Move) return;
    // The cap counts the vertices of all moved hot spots together; those beyond it still move but
    // are not tried for a snap.
    for (const TStart& start : FStarts)
        for (const TPoints& ring : EditableRings(start.Outline))
            for (const QPointF& v : ring)
                if (FMovedVertices.size() < MostVerticesSnapped) FMovedVertices.push_back(v);
}

// --- dragging --------------------------------------------------------------------------------

QRectF TSelectTool::BandRect() const { return QRectF(FBandFrom, FBandTo).normalized(); }

void TSelectTool::Move(const TToolEvent& Event)
{
    if (FDrag == TDrag::Band) {
        const QRectF before = BandRect();
        FBandTo = Event.Widget;
        FCanvas.update(before.united(BandRect()).adjusted(-2, -2, 2, 2).toAlignedRect());
    } else if (FDrag != TDrag::None) {
        DragTo(Event);
    }
}

void TSelectTool::DragTo(const TToolEvent& Event)
{
    if (FDrag == TDrag::Move) {
        const QPointF by = Event.Raw - FFromRaw;
        // Snapping rounds the distance, not the position: a vertex at 10.3 dragged by 4.6 goes to
        // 15.3, unless MoveBy then finds a neighbour to land on.
        MoveBy(Event.Snap ? Whole(by) : by, Event.Snap);
        return;
    }
    if (FDrag == TDrag::Vertex) {
        DragVertex(Event.Picture);
        return;
    }
    const QPointF To = Event.Picture;
    for (const TStart& start : FStarts) {
        THotSpot& spot = *FCanvas.Spots()->Items(start.Index);
        start.Outline.ApplyTo(spot);  // each step starts from where the drag began
        const QRect box = spot.ExtentsBox();
        if (FDrag == TDrag::Resize) {
            // The corner opposite the dragged handle stays put.
            const QPoint corners[] = {box.topLeft(), QPoint(box.left() + box.width(), box.top()),
                                      QPoint(box.left() + box.width(), box.top() + box.height()),
                                      QPoint(box.left(), box.top() + box.height())};
            // Handle 1, top right, gives (1 + 2) % 4 = 3, bottom left. The corners use left plus
            // width because QRect::right() is one pixel less.
            const QPoint fixed = corners[(FHandle + 2) % 4];
            const QPoint moving(static_cast<int>(std::floor(To.x())), static_cast<int>(std::floor(To.y())));
            // Taking the smaller coordinate lets the drag cross the fixed corner: with that at
            // (50, 40), a pointer at (30, 60) gives left 30, top 40 and a size of 20 by 20. A
            // pointer level with the corner still leaves one pixel of size.
            const int l = std::min(fixed.x(), moving.x()), t = std::min(fixed.y(), moving.y());
            const int w = std::max(1, std::abs(moving.x() - fixed.x()));
            const int h = std::max(1, std::abs(moving.y() - fixed.y()));
            if (spot.ShapeType() == stRectangle) {
                spot.SetBounds(l, t, l + w, t + h);
            } else {
                spot.SetWidth(w);
                spot.SetHeight(h);
                spot.SetX(l);
                spot.SetY(t);
            }
        } else {
            const QPointF centre = QRectF(box).center();
            const double turn = Degrees(To - centre) + 90;  // the handle starts straight above
            // Angle falls as the pointer goes clockwise: starting at 30, a pointer straight to the
            // right makes turn 90 and the result -60. The remainder keeps its sign, so negative
            // angles occur.
            const int angle = static_cast<int>(std::lround(start.Outline.Angle - turn)) % 360;
            // The starting outline was just put back, so the conversion is repeated at each step,
            // and a drag back to the starting angle leaves a rectangle.
            if (spot.ShapeType() == stRectangle && angle != start.Outline.Angle) {
                // The control tests a rectangle by its box whatever its angle.
                spot.SetShapeType(stPolygon);
                FTurnedRectangle = true;
            }
            spot.SetAngle(angle);
        }
        FCanvas.OutlineMoved(start.Index);
    }
}

void TSelectTool::MoveBy(QPointF By, bool Snap)
{
    if (Snap) {
        // The moved vertex nearest a neighbour's vertex or edge lands on it.
        const double radius = FCanvas.SnapRadius();
        QRectF area;
        // QRectF::united ignores a rectangle of no size, so each vertex gets a tiny one to be
        // counted.
        for (const QPointF& v : FMovedVertices) area = area.united(QRectF(v + By, QSizeF(0.01, 0.01)));
        const std::vector<int> near =
            SnapCandidates(FCanvas.Outlines(), area.adjusted(-radius, -radius, radius, radius), SnapExclusions());
        std::optional<QPointF> best;
        // By stays fixed during the loop because each vertex is measured from it. If one vertex
        // could snap by (3, 0) and another by (0, -1), the shorter correction wins and the whole
        // selection shifts by it.
        for (const QPointF& v : FMovedVertices) {
            const QPointF at = v + By;
            const std::optional<QPointF> snapped = SnapAmong(FCanvas.Outlines(), *FCanvas.Spots(), at, radius, near);
            if (snapped && (!best || QLineF(QPointF(), *snapped - at).length() < QLineF(QPointF(), *best).length()))
                best = *snapped - at;
        }
        if (best) By += *best;
    }
    for (const TStart& start : FStarts) {
        THotSpot& spot = *FCanvas.Spots()->Items(start.Index);
        if (start.Outline.Type == stPolygon) {
            Translated(start.Outline, By).ApplyTo(spot);
        } else {
            // A rectangle's and an ellipse's extents are whole pixels.
            start.Outline.ApplyTo(spot);
            // X() and Y() read the starting position here only because the outline was put back
            // first; otherwise the shift would pile up with each step.
            spot.SetX(spot.X() + static_cast<int>(std::lround(By.x())));
            spot.SetY(spot.Y() + static_cast<int>(std::lround(By.y())));
        }
        FCanvas.OutlineMoved(start.Index);
    }
}

// A rectangle or ellipse turns polygon here, at the first move, so a press and release without a
// move only selects the vertex.
void TSelectTool::DragVertex(QPointF To)
{
    std::vector<TPoints> rings = FStartRings;
    // The handle was found on the drawn outline; one written behind the canvas's back may differ.
    if (!HasVertex(rings, FVertex)) return;
    rings[static_cast<std::size_t>(FVertex.Ring)][static_cast<std::size_t>(FVertex.Index)] = To;
    OutlineOfRings(rings).ApplyTo(*FCanvas.Spots()->Items(FStarts.front().Index));
    FCanvas.OutlineMoved(FStarts.front().Index);
}

void TSelectTool::Release(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton || FDrag == TDrag::None) return;
    if (FDrag == TDrag::Band) {
        SelectInBand(Event.Modifiers);
        FCanvas.update(BandRect().adjusted(-2, -2, 2, 2).toAlignedRect());
    } else {
        Finish();
    }
    // Cleared last, because Finish picks its text and notices by FDrag.
    FDrag = TDrag::None;
}

void TSelectTool::SelectInBand(Qt::KeyboardModifiers Modifiers)
{
    const QRectF band = BandRect();
    if (band.width() < 3 && band.height() < 3) return;  // a click on empty picture
    const QRectF area(FCanvas.ToPicture(band.topLeft()), FCanvas.ToPicture(band.bottomRight()));
    std::vector<int> near;
    FCanvas.Outlines().Query(area, near);
    std::vector<int> selection;
    if (Modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) selection = FCanvas.Selection();
    // What the band touches or encloses: its area meets the outline's inside or crosses an edge.
    for (int i : near)
        if (FCanvas.Outlines().Path(i).intersects(area)) selection.push_back(i);
    FCanvas.SetSelection(std::move(selection));
}

void TSelectTool::Finish()
{
    const QString text = FDrag == TDrag::Turn     ? TMapCanvas::tr("Turn")
                         : FDrag == TDrag::Resize ? TMapCanvas::tr("Resize")
                         : FDrag == TDrag::Vertex ? TMapCanvas::tr("Move vertex")
                                                  : TMapCanvas::tr("Move");
    // The changes are children of group, which owns them, so one undo takes back the whole drag.
    auto* group = new QUndoCommand(text);
    int changed = 0;
    for (const TStart& start : FStarts) {
        const THotSpotOutline now = THotSpotOutline::Of(*FCanvas.Spots()->Items(start.Index));
        if (now == start.Outline) continue;
        new TChangeOutlineCommand(*FCanvas.Spots(), start.Index, start.Outline, now, text, group);
        ++changed;
    }
    const TSpotShapeType before = FStarts.empty() ? stPolygon : FStarts.front().Outline.Type;
    FStarts.clear();
    if (changed == 0) {
        delete group;
        return;
    }
    // QUndoStack::push takes ownership and calls redo at once, on outlines the drag has already
    // put in place.
    FCanvas.Stack().push(group);
    if (FTurnedRectangle)
        FCanvas.Notice(TMapCanvas::tr("Turned rectangle made a four-vertex polygon: the control tests a "
                                      "rectangle by its box whatever its angle"));
    if (FDrag == TDrag::Vertex && before != stPolygon)
        FCanvas.Notice(before == stEllipse ? TMapCanvas::tr("The ellipse became a polygon to edit its vertices")
                                           : TMapCanvas::tr("The rectangle became a polygon to edit its vertices"));
}

void TSelectTool::ChangeOutline(const THotSpotOutline& Before, const THotSpotOutline& After, const QString& Text)
{
    FCanvas.Stack().push(new TChangeOutlineCommand(*FCanvas.Spots(), Single(), Before, After, Text));
    if (Before.Type != stPolygon)
        FCanvas.Notice(Before.Type == stEllipse ? TMapCanvas::tr("The ellipse became a polygon to edit its vertices")
                                                : TMapCanvas::tr("The rectangle became a polygon to edit its vertices"));
}

// --- vertices added and removed --------------------------------------------------------------

void TSelectTool::DoubleClick(const TToolEvent& Event)
{
    // Without a free stretch of the selected edge under the pointer, the double click counts as
    // another press.
    const int single = Single();
    const int under = FCanvas.SpotAt(Event.Raw);
    const std::optional<TEdgePoint> edge = single < 0 || (under >= 0 && under != single)
                                               ? std::nullopt
                                               : NearestEdge(Rings(), Event.Raw, (HandleRadius + 2) / FCanvas.Zoom());
    if (!edge || VertexAt(Event.Widget).Ring >= 0) {
        Press(Event);
        return;
    }
    const THotSpotOutline before = THotSpotOutline::Of(*FCanvas.Spots()->Items(single));
    std::vector<TPoints> rings = EditableRings(before);
    if (!HasVertex(rings, edge->At)) return;  // drawn from an outline written behind the canvas's back
    TPoints& ring = rings[static_cast<std::size_t>(edge->At.Ring)];
    // The new vertex follows the one its edge starts from: on the closing edge of a four-vertex
    // ring, index 3, it goes in at 4, the end.
    const int at = edge->At.Index + 1;
    ring.insert(ring.begin() + at, Event.Snap ? Whole(edge->Point) : edge->Point);
    ChangeOutline(before, OutlineOfRings(rings), TMapCanvas::tr("Add vertex"));
    FVertex = {edge->At.Ring, at};
    FVertexSpot = FCanvas.Spots()->Items(single)->Serial();
}

bool TSelectTool::Delete()
{
    const TVertexRef vertex = SelectedVertex();
    if (vertex.Ring < 0) return false;
    const THotSpotOutline before = THotSpotOutline::Of(*FCanvas.Spots()->Items(Single()));
    std::vector<TPoints> rings = EditableRings(before);
    if (!HasVertex(rings, vertex)) return true;  // drawn from an outline written behind the canvas's back
    TPoints& ring = rings[static_cast<std::size_t>(vertex.Ring)];
    if (static_cast<int>(ring.size()) <= FewestRingVertices) {
        FCanvas.Notice(TMapCanvas::tr("An outline keeps three vertices or more: delete the hot spot instead"));
        return true;
    }
    ring.erase(ring.begin() + vertex.Index);
    ChangeOutline(before, OutlineOfRings(rings), TMapCanvas::tr("Delete vertex"));
    // The same index would now name the next vertex, or none if the last was deleted.
    FVertex = {};
    return true;
}

// The hot spots may have changed since the drag began, so each index is checked first. After a
// finished drag FStarts is empty and nothing is put back.
void TSelectTool::Deactivate()
{
    // A drag cut short puts the outlines back where it found them.
    for (const TStart& start : FStarts)
        if (FCanvas.Spots() && start.Index < FCanvas.Spots()->Count())
            start.Outline.ApplyTo(*FCanvas.Spots()->Items(start.Index));
    FStarts.clear();
    FDrag = TDrag::None;
    FVertex = {};
}

// --- painting --------------------------------------------------------------------------------

void TSelectTool::PaintOverlay(QPainter& Painter) const
{
    if (FDrag == TDrag::Band) {
        QPen pen(QColor(255, 170, 0), 1, Qt::DashLine);
        Painter.setPen(pen);
        Painter.setBrush(QColor(255, 170, 0, 40));
        Painter.drawRect(BandRect());
    }
    const std::vector<QPointF> handles = HandlePoints();
    if (handles.empty()) return;
    Painter.setPen(QPen(Qt::black, 1));
    Painter.setBrush(Qt::white);
    // The stem ends at the box's top edge: handle 0 stands HandleOffset above it, so adding that
    // back gives the edge.
    Painter.drawLine(QPointF(handles[4].x(), handles[4].y() + HandleRadius),
                     QPointF(handles[4].x(), handles[0].y() + HandleOffset));
    for (std::size_t i = 0; i < 4; ++i)
        Painter.drawRect(QRectF(handles[i] - QPointF(HandleRadius, HandleRadius),
                                QSizeF(2 * HandleRadius, 2 * HandleRadius)));
    Painter.setBrush(QColor(255, 160, 0));
    Painter.drawEllipse(handles[4], HandleRadius + 1, HandleRadius + 1);

    const std::vector<TPoints> rings = Rings();
    const TVertexRef selected = SelectedVertex();
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t i = 0; i < rings[r].size(); ++i) {
            const bool chosen = selected == TVertexRef{static_cast<int>(r), static_cast<int>(i)};
            Painter.setBrush(chosen ? QColor(255, 160, 0) : QColor(Qt::white));
            Painter.drawRect(QRectF(FCanvas.ToWidget(rings[r][i]) - QPointF(VertexRadius, VertexRadius),
                                    QSizeF(2 * VertexRadius, 2 * VertexRadius)));
        }
}
