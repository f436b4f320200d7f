#include "VistrelFocus.h"

#include "VistrelAccessible.h"
#include "VistrelGestures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>

namespace {

// The outline as a path in control coordinates, unrounded: a polygon's vertices joined, or
// an ellipse's Bezier segments.
QPainterPath OutlinePath(const THotSpotShape& Shape)
{
    QPainterPath path;
    const TPoints& v = Shape.Points();
    if (v.empty()) return path;
    path.moveTo(v[0]);
    if (Shape.ShapeType() == stEllipse) {
        for (std::size_t i = 1; i + 2 < v.size(); i += 3) path.cubicTo(v[i], v[i + 1], v[i + 2]);
    } else {
        for (std::size_t i = 1; i < v.size(); ++i) path.lineTo(v[i]);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

TVistrel::TFocus::TFocus(TVistrel& Control) : C(Control) {}

void TVistrel::TFocus::Sync()
{
    // Reachable with Tab (and by clicking, as Qt controls are) only when there is a hot spot to
    // reach.
    C.setFocusPolicy(C.FHotSpots->Count() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    FollowsCurrent();
}

bool TVistrel::TFocus::KeyboardCurrent() const
{
    return FKeyboardSerial != 0 && C.FGestures->SerialAt(C.FGestures->HoverIndex()) == FKeyboardSerial;
}

void TVistrel::TFocus::FollowsCurrent()
{
    if (FKeyboardSerial != 0 && !KeyboardCurrent()) DropLook();
}

int TVistrel::TFocus::Neighbour(int Step) const
{
    // From the current hot spot, or from just outside the list's end the step comes from.
    const int current = C.FGestures->HoverIndex();
    const int from = C.ValidIndex(current) ? current : (Step > 0 ? -1 : C.FHotSpots->Count());
    return from + Step;
}

void TVistrel::TFocus::MoveTo(int Index)
{
    if (!C.ValidIndex(Index)) return;
    const QPointer<TVistrel> alive(&C);
    // First: the change of current hot spot is the keyboard's.
    FKeyboardSerial = C.FGestures->SerialAt(Index);
    C.SetHoverIndex(Index);
    if (!alive) return;
    // An enter handler may have moved on.
    if (!KeyboardCurrent()) FKeyboardSerial = 0;
    AnnounceFocus();
    // The full paint puts the old focus outline away and draws the new one.
    C.Invalidate();
}

void TVistrel::TFocus::DropLook()
{
    if (FKeyboardSerial == 0) return;
    FKeyboardSerial = 0;
    C.Invalidate();
}

void TVistrel::TFocus::Leave()
{
    const bool current = KeyboardCurrent();
    DropLook();
    if (current) C.SetHoverIndex(-1);
}

void TVistrel::TFocus::DrawFocusOutline()
{
    if (!KeyboardCurrent() || !C.hasFocus() || C.Designing()) return;
    QImage* surface = C.Canvas().Target();
    if (!surface || surface->isNull()) return;
    const QPainterPath path = OutlinePath(C.Spot(C.FGestures->HoverIndex())->Shape());
    if (path.isEmpty()) return;
    const QPen wide(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    {
        // A black dash over a wide white line: visible on any picture, and crisp (no blending).
        QPainter painter(surface);
        painter.translate(-C.Canvas().Origin());
        painter.strokePath(path, wide);
        painter.strokePath(path, QPen(Qt::black, 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
    }
    // At a sharp corner the wide pen's mitre reaches up to its limit (in pen widths) beyond
    // the path; a full paint on the background copy puts back what was drawn since the last one.
    const int reach = qCeil(wide.widthF() * wide.miterLimit()) + 1;
    C.Canvas().Changed(path.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach));
}

// --- announcements ---------------------------------------------------------------------------

void TVistrel::TFocus::AnnounceFocus()
{
    if (!Announcing() || !C.hasFocus() || !KeyboardCurrent()) return;
    QAccessibleEvent event(&C, QAccessible::Focus);
    event.setChild(C.FGestures->HoverIndex());
    Announce(event);
}

void TVistrel::TFocus::AnnounceSelection(int Index)
{
    if (!C.ValidIndex(Index)) return;
    const THotSpot* spot = C.Spot(Index);
    // The model also redraws a selected hot spot whose colour changed: only a change counts.
    const bool known = FAnnouncedSelected.count(spot->Serial()) != 0;
    if (known == spot->Selected()) return;
    if (spot->Selected()) FAnnouncedSelected.insert(spot->Serial());
    else FAnnouncedSelected.erase(spot->Serial());
    if (!Announcing()) return;
    QAccessibleEvent event(&C, spot->Selected() ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    event.setChild(Index);
    Announce(event);
}

void TVistrel::TFocus::ResyncAnnouncedSelection()
{
    // Copied or removed hot spots change the selection without the model's calls.
    FAnnouncedSelected.clear();
    for (int i = 0; i < C.FHotSpots->Count(); ++i)
        if (C.Spot(i)->Selected()) FAnnouncedSelected.insert(C.Spot(i)->Serial());
}
