// TVistrel's pointer handling: the current and the pressed hot spot, hot-spot events, hints.
//
// Handlers may open modal boxes, remove or insert hot spots, rebind events or free the control.
// After every handler the routines below go on only while the control lives, and act only on
// the hot spot they were about, found again by its serial, or on none.
#include "Vistrel.h"

#include "HotSpotIndex.h"

#include <QCursor>
#include <QPointer>

int TVistrel::HotSpotAt(int X, int Y) const
{
    if (X < 0 || Y < 0 || X > Width() || Y > Height()) return -1;
    // The index hands out only hot spots whose extents, grown by the reach, hold the point,
    // from the top; the last in the list still wins.
    for (int i : FHotSpotIndex->Candidates(*FHotSpots, X, Y)) {
        THotSpot* spot = Spot(i);
        const QRect box = spot->ExtentsBox();
        const int64_t x = X, y = Y, l = box.x(), t = box.y();
        if (x < l - HotSpotReach || y < t - HotSpotReach || x > l + box.width() + HotSpotReach
            || y > t + box.height() + HotSpotReach)
            continue;
        if (spot->HitTest(X, Y) != 0) return i;
    }
    return -1;
}

uint64_t TVistrel::SerialAt(int Index) const
{
    return ValidIndex(Index) ? Spot(Index)->Serial() : 0;
}

int TVistrel::IndexOfSerial(uint64_t Serial, int Guess) const
{
    if (Serial == 0) return -1;
    if (ValidIndex(Guess) && Spot(Guess)->Serial() == Serial) return Guess;
    for (int i = 0; i < FHotSpots->Count(); ++i)
        if (Spot(i)->Serial() == Serial) return i;
    return -1;
}

void TVistrel::SetHoverIndex(int NewIndex)
{
    if (NewIndex == FHoverIndex) return;
    CancelHint();
    const QPointer<TVistrel> alive(this);
    const int old = FHoverIndex;
    const uint64_t oldSerial = SerialAt(old), newSerial = SerialAt(NewIndex);
    // While a press is pending the current hot spot changes silently.
    if (oldSerial != 0 && FPressedIndex == -1) {
        if (!Spot(old)->ShowClick()) RestoreHotSpot(old);
        RaiseExit(old);
        if (!alive) return;
    }
    int entered = IndexOfSerial(newSerial, NewIndex);
    if (entered != -1 && FPressedIndex == -1) {
        if (!Spot(entered)->ShowClick()) DrawHoverState(entered);
        RaiseEnter(entered);
        if (!alive) return;
        entered = IndexOfSerial(newSerial, entered);
    }
    FHoverIndex = entered;
    // RestoreHotSpot leaves Down hot spots alone: a full paint removes a hover look on one.
    const int left = IndexOfSerial(oldSerial, old);
    if (left != -1 && Spot(left)->Down()) Invalidate();
    KeyboardFollowsCurrent();  // a change not made by the keyboard ends its hold
}

void TVistrel::MouseMove(TShiftState Shift, int X, int Y)
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (!alive || Designing()) return;
    if (X < 0 || Y < 0 || X > Width() || Y > Height()) {
        SetHoverIndex(-1);
        if (alive) SetCursor(FNormalCursor);
        return;
    }
    const int found = HotSpotAt(X, Y);
    if (found != -1) {
        SetHoverIndex(found);
        if (alive) SetCursor(FHotSpotCursor);
    } else {
        SetCursor(FNormalCursor);
        SetHoverIndex(-1);
    }
}

int TVistrel::TargetForPress(int X, int Y)
{
    DropStaleIndexes();
    if (FHoverIndex != -1) return FHoverIndex;
    const int found = HotSpotAt(X, Y);
    const QPointer<TVistrel> alive(this);
    SetHoverIndex(found);
    // The enter handler may have freed the control or removed the hot spot just entered.
    if (!alive || found == -1) return -1;
    return FHoverIndex;
}

void TVistrel::ArmPress(int Target)
{
    FReleaseHandled = false;
    FPressedIndex = Target;
    DrawClickState(Target);
}

void TVistrel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive) return;
    if (FSkipNextPress) {
        // The second press of a double click, already handled by DblClick.
        FSkipNextPress = false;
        return;
    }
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
    if (FPressSelects) Spot(target)->ToggleSelected();
}

void TVistrel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Set before any handler runs: a release arriving nested inside one is ignored.
    if (!alive || FReleaseHandled) return;
    FReleaseHandled = true;
    if (FPressedIndex == -1) return;
    if (!ValidIndex(FPressedIndex)) {
        FPressedIndex = -1;
        return;
    }
    const int pressed = FPressedIndex;
    THotSpot* spot = Spot(pressed);
    if (!spot->ShowClick() && !spot->Selected()) RestoreHotSpot(pressed);
    // The press ends only after the handler (during it the press still counts as pending), and
    // also when the handler throws.
    const bool over = spot->HitTest(X, Y) != 0;
    if (over && FHoverBeforeClick) DrawCurrentHover();
    try {
        over ? RaiseClick(pressed) : RaiseExit(pressed);
    } catch (...) {
        if (alive) EndPress(over);
        throw;
    }
    if (!alive) return;
    EndPress(over);
    if (over && !FHoverBeforeClick) DrawCurrentHover();
}

void TVistrel::EndPress(bool Over)
{
    FPressedIndex = -1;
    // Released elsewhere: nothing is current until the next move finds it.
    if (!Over) FHoverIndex = -1;
}

void TVistrel::DrawCurrentHover()
{
    if (ValidIndex(FHoverIndex) && !Spot(FHoverIndex)->ShowClick()) DrawHoverState(FHoverIndex);
}

void TVistrel::DblClick()
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::DblClick();
    if (!alive) return;
    FSkipNextPress = true;
    const QPoint at = ScreenToClient(QCursor::pos());
    const int target = TargetForPress(at.x(), at.y());
    if (!alive || target == -1) return;
    ArmPress(target);
    RaiseDblClick(target);
}

void TVistrel::CMMouseLeave()
{
    if (FHoverIndex == -1) return;
    const QPointer<TVistrel> alive(this);
    const int current = FHoverIndex;
    const uint64_t serial = SerialAt(current);
    RaiseExit(current);
    if (!alive) return;
    // The second exit goes to the same hot spot, wherever the handler moved it, or nowhere.
    if (FHoverIndex == current) FHoverIndex = IndexOfSerial(serial, current);
    SetHoverIndex(-1);
}

void TVistrel::CMHintShow(THintInfo& Info)
{
    Info.HintStr = ValidIndex(FHoverIndex) ? Spot(FHoverIndex)->Hint() : Hint();
}
