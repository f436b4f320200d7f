// TVistrel's pointer handling: the current and the pressed hot spot, hot-spot events, hints.
#include "Vistrel.h"

#include <QCursor>

int TVistrel::HotSpotAt(int X, int Y) const
{
    if (X < 0 || Y < 0 || X > Width() || Y > Height()) return -1;
    for (int i = FHotSpots->Count() - 1; i >= 0; --i) {
        THotSpot* spot = Spot(i);
        // No outline hits beyond its extents grown by the ellipse's rim band of 2 pixels;
        // skipping those keeps a move over a large map cheap.
        const int64_t x = X, y = Y, l = spot->X(), t = spot->Y();
        if (x < l - 2 || y < t - 2 || x > l + spot->Width() + 2 || y > t + spot->Height() + 2) continue;
        if (spot->HitTest(X, Y) != 0) return i;
    }
    return -1;
}

void TVistrel::SetHoverIndex(int NewIndex)
{
    if (NewIndex == FHoverIndex) return;
    CancelHint();
    const int old = FHoverIndex;
    // While a press is pending the current hot spot changes silently.
    if (old != -1 && FPressedIndex == -1 && ValidIndex(old)) {
        if (!Spot(old)->ShowClick()) RestoreHotSpot(old);
        RaiseExit(old);
    }
    if (NewIndex != -1 && FPressedIndex == -1 && ValidIndex(NewIndex)) {
        if (!Spot(NewIndex)->ShowClick()) DrawHoverState(NewIndex);
        RaiseEnter(NewIndex);
    }
    FHoverIndex = ValidIndex(NewIndex) ? NewIndex : -1;
    // RestoreHotSpot leaves Down hot spots alone: a full paint removes a hover look on one.
    if (ValidIndex(old) && Spot(old)->Down()) Invalidate();
}

void TVistrel::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (Designing()) return;
    if (X < 0 || Y < 0 || X > Width() || Y > Height()) {
        SetHoverIndex(-1);
        SetCursor(FNormalCursor);
        return;
    }
    const int found = HotSpotAt(X, Y);
    if (found != -1) {
        SetHoverIndex(found);
        SetCursor(FHotSpotCursor);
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
    SetHoverIndex(found);
    // The enter handler may have changed the hot spots.
    return ValidIndex(found) ? found : -1;
}

void TVistrel::ArmPress(int Target)
{
    FReleaseHandled = false;
    FPressedIndex = Target;
    DrawClickState(Target);
}

void TVistrel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FSkipNextPress) {
        // The second press of a double click, already handled by DblClick.
        FSkipNextPress = false;
        return;
    }
    const int target = TargetForPress(X, Y);
    if (target == -1) return;
    if (Button == mbRight) RaiseRightClick(target);
    if (Button != mbLeft || !ValidIndex(target)) return;
    ArmPress(target);
    Spot(target)->ToggleSelected();
}

void TVistrel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Set before any handler runs: a release arriving nested inside one is ignored.
    if (FReleaseHandled) return;
    FReleaseHandled = true;
    if (FPressedIndex == -1) return;
    if (!ValidIndex(FPressedIndex)) {
        FPressedIndex = -1;
        return;
    }
    THotSpot* pressed = Spot(FPressedIndex);
    if (!pressed->ShowClick() && !pressed->Selected()) RestoreHotSpot(FPressedIndex);
    if (pressed->HitTest(X, Y) != 0) {
        if (ValidIndex(FHoverIndex) && !Spot(FHoverIndex)->ShowClick()) DrawHoverState(FHoverIndex);
        RaiseClick(FPressedIndex);
        FPressedIndex = -1;  // only now: during the click handler the press is still pending
    } else {
        RaiseExit(FPressedIndex);
        FPressedIndex = -1;
        FHoverIndex = -1;
    }
}

void TVistrel::DblClick()
{
    TCustomControl::DblClick();
    FSkipNextPress = true;
    const QPoint at = ScreenToClient(QCursor::pos());
    const int target = TargetForPress(at.x(), at.y());
    if (target == -1) return;
    ArmPress(target);
    RaiseDblClick(target);
}

void TVistrel::CMMouseLeave()
{
    if (FHoverIndex == -1) return;
    RaiseExit(FHoverIndex);
    SetHoverIndex(-1);
}

void TVistrel::CMHintShow(THintInfo& Info)
{
    Info.HintStr = ValidIndex(FHoverIndex) ? Spot(FHoverIndex)->Hint() : Hint();
}
