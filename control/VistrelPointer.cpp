// TVistrel's pointer handling: the platform's notifications handed to the gesture state.
#include "Vistrel.h"

#include "VistrelGestures.h"

#include <QPointer>

int TVistrel::HotSpotAt(int X, int Y) const
{
    if (X < 0 || Y < 0 || X > Width() || Y > Height()) return -1;
    // Runs from the last hot spot to the first, so where two overlap the later one wins, matching
    // DrawStates, which paints later ones on top.
    for (int i = FHotSpots->Count() - 1; i >= 0; --i) {
        THotSpot* spot = Spot(i);
        // No outline hits beyond its extents grown by the ellipse's rim band of 2 pixels;
        // skipping those keeps a move over a large map cheap.
        const QRect box = spot->ExtentsBox();
        // Widened to 64 bits so that the sums below cannot overflow for boxes near the int limits.
        // With l = 10 and a width of 20, x from 8 to 32 goes on to HitTest.
        const int64_t x = X, y = Y, l = box.x(), t = box.y();
        if (x < l - 2 || y < t - 2 || x > l + box.width() + 2 || y > t + box.height() + 2) continue;
        if (spot->HitTest(X, Y) != 0) return i;
    }
    return -1;
}

int TVistrel::HoverIndex() const { return FGestures->HoverIndex(); }

int TVistrel::PressedIndex() const { return FGestures->PressedIndex(); }

bool TVistrel::ReleaseHandled() const { return FGestures->ReleaseHandled(); }

void TVistrel::SetHoverIndex(int NewIndex) { FGestures->SetHoverIndex(NewIndex); }

void TVistrel::MouseMove(TShiftState Shift, int X, int Y)
{
    // The inherited call can run handlers that free the control; the guarded pointer then reads
    // null and FGestures is not touched. MouseDown, MouseUp and DblClick rely on the same check.
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (!alive || Designing()) return;
    FGestures->Move(X, Y);
}

void TVistrel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (alive) FGestures->Press(Button, X, Y);
}

void TVistrel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (alive) FGestures->Release(X, Y);
}

void TVistrel::DblClick()
{
    const QPointer<TVistrel> alive(this);
    TCustomControl::DblClick();
    if (alive) FGestures->DoubleClick();
}

void TVistrel::CMMouseLeave() { FGestures->Leave(); }

void TVistrel::CMHintShow(THintInfo& Info)
{
    const int current = FGestures->HoverIndex();
    // An index of -1, when no hot spot is current, gives the control's own hint.
    Info.HintStr = ValidIndex(current) ? Spot(current)->Hint() : Hint();
}
