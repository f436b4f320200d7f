#include "VistrelGestures.h"

#include "VistrelFocus.h"
#include "VistrelRenderer.h"

#include <QCursor>
#include <QPointer>

TVistrel::TGestures::TGestures(TVistrel& Control) : C(Control) {}

void TVistrel::TGestures::Forget()
{
    FHoverIndex = -1;
    FPressedIndex = -1;
}

void TVistrel::TGestures::ListChanged(int Count)
{
    if (Count < FKnownCount) Forget();
    FKnownCount = Count;
}

void TVistrel::TGestures::DropStaleIndexes()
{
    if (!C.ValidIndex(FHoverIndex)) FHoverIndex = -1;
    if (!C.ValidIndex(FPressedIndex)) FPressedIndex = -1;
}

uint64_t TVistrel::TGestures::SerialAt(int Index) const
{
    return C.ValidIndex(Index) ? C.Spot(Index)->Serial() : 0;
}

int TVistrel::TGestures::IndexOfSerial(uint64_t Serial, int Guess) const
{
    if (Serial == 0) return -1;
    if (C.ValidIndex(Guess) && C.Spot(Guess)->Serial() == Serial) return Guess;
    for (int i = 0; i < C.FHotSpots->Count(); ++i)
        if (C.Spot(i)->Serial() == Serial) return i;
    return -1;
}

void TVistrel::TGestures::RaiseHotSpot(const THotSpotEvent& Event, void (TVistrel::*Signal)(int), int Index)
{
    if (!C.ValidIndex(Index)) return;
    const uint64_t serial = SerialAt(Index);
    const QPointer<TVistrel> alive(&C);
    if (Event) {
        const THotSpotEvent handler = Event;  // the handler may rebind the event
        handler(&C, C.Spot(Index));
        if (!alive) return;
    }
    // The signal names the hot spot where the handler left it, and only while it exists.
    const int now = IndexOfSerial(serial, Index);
    if (now >= 0) (C.*Signal)(now);
}

void TVistrel::TGestures::SetHoverIndex(int NewIndex)
{
    if (NewIndex == FHoverIndex) return;
    CancelHint();
    const QPointer<TVistrel> alive(&C);
    const int old = FHoverIndex;
    const uint64_t oldSerial = SerialAt(old), newSerial = SerialAt(NewIndex);
    // While a press is pending the current hot spot changes silently.
    if (oldSerial != 0 && FPressedIndex == -1) {
        if (!C.Spot(old)->ShowClick()) C.RestoreHotSpot(old);
        RaiseExit(old);
        if (!alive) return;
    }
    int entered = IndexOfSerial(newSerial, NewIndex);
    if (entered != -1 && FPressedIndex == -1) {
        if (!C.Spot(entered)->ShowClick()) C.DrawHoverState(entered);
        RaiseEnter(entered);
        if (!alive) return;
        entered = IndexOfSerial(newSerial, entered);
    }
    FHoverIndex = entered;
    // RestoreHotSpot leaves Down hot spots alone: a full paint removes a hover look on one.
    const int left = IndexOfSerial(oldSerial, old);
    if (left != -1 && C.Spot(left)->Down()) C.Invalidate();
    C.FFocus->FollowsCurrent();  // a change not made by the keyboard ends its hold
}

void TVistrel::TGestures::Move(int X, int Y)
{
    const QPointer<TVistrel> alive(&C);
    if (X < 0 || Y < 0 || X > C.Width() || Y > C.Height()) {
        SetHoverIndex(-1);
        if (alive) C.SetCursor(C.FNormalCursor);
        return;
    }
    const int found = C.HotSpotAt(X, Y);
    if (found != -1) {
        SetHoverIndex(found);
        if (alive) C.SetCursor(C.FHotSpotCursor);
    } else {
        C.SetCursor(C.FNormalCursor);
        SetHoverIndex(-1);
    }
}

int TVistrel::TGestures::TargetForPress(int X, int Y)
{
    DropStaleIndexes();
    if (FHoverIndex != -1) return FHoverIndex;
    const int found = C.HotSpotAt(X, Y);
    const QPointer<TVistrel> alive(&C);
    SetHoverIndex(found);
    // The enter handler may have freed the control or removed the hot spot just entered.
    if (!alive || found == -1) return -1;
    return FHoverIndex;
}

void TVistrel::TGestures::ArmPress(int Target)
{
    FReleaseHandled = false;
    FPressedIndex = Target;
    C.DrawClickState(Target);
}

void TVistrel::TGestures::Press(TMouseButton Button, int X, int Y)
{
    if (FSkipNextPress) {
        // The second press of a double click, already handled by DoubleClick.
        FSkipNextPress = false;
        return;
    }
    const QPointer<TVistrel> alive(&C);
    int target = TargetForPress(X, Y);
    if (!alive || target == -1) return;
    const uint64_t serial = SerialAt(target);
    if (Button == mbRight) {
        RaiseRightClick(target);
        if (!alive) return;
        target = IndexOfSerial(serial, target);
    }
    if (Button != mbLeft || target == -1) return;
    ArmPress(target);
    if (C.FPressSelects) C.Spot(target)->ToggleSelected();
}

void TVistrel::TGestures::Release(int X, int Y)
{
    // Set before any handler runs: a release arriving nested inside one is ignored.
    if (FReleaseHandled) return;
    FReleaseHandled = true;
    if (FPressedIndex == -1) return;
    if (!C.ValidIndex(FPressedIndex)) {
        FPressedIndex = -1;
        return;
    }
    const QPointer<TVistrel> alive(&C);
    const int pressed = FPressedIndex;
    THotSpot* spot = C.Spot(pressed);
    if (!spot->ShowClick() && !spot->Selected()) C.RestoreHotSpot(pressed);
    // The press ends only after the handler (during it the press still counts as pending), and
    // also when the handler throws.
    const bool over = spot->HitTest(X, Y) != 0;
    if (over && C.FHoverBeforeClick) DrawCurrentHover();
    try {
        over ? RaiseClick(pressed) : RaiseExit(pressed);
    } catch (...) {
        if (alive) EndPress(over);
        throw;
    }
    if (!alive) return;
    EndPress(over);
    if (over && !C.FHoverBeforeClick) DrawCurrentHover();
}

void TVistrel::TGestures::EndPress(bool Over)
{
    FPressedIndex = -1;
    // Released elsewhere: nothing is current until the next move finds it.
    if (!Over) FHoverIndex = -1;
}

void TVistrel::TGestures::DrawCurrentHover()
{
    if (C.ValidIndex(FHoverIndex) && !C.Spot(FHoverIndex)->ShowClick()) C.DrawHoverState(FHoverIndex);
}

void TVistrel::TGestures::DoubleClick()
{
    FSkipNextPress = true;
    const QPoint at = C.ScreenToClient(QCursor::pos());
    const QPointer<TVistrel> alive(&C);
    const int target = TargetForPress(at.x(), at.y());
    if (!alive || target == -1) return;
    ArmPress(target);
    RaiseDblClick(target);
}

void TVistrel::TGestures::Leave()
{
    if (FHoverIndex == -1) return;
    const QPointer<TVistrel> alive(&C);
    const int current = FHoverIndex;
    const uint64_t serial = SerialAt(current);
    RaiseExit(current);
    if (!alive) return;
    // The second exit goes to the same hot spot, wherever the handler moved it, or nowhere.
    if (FHoverIndex == current) FHoverIndex = IndexOfSerial(serial, current);
    SetHoverIndex(-1);
}
