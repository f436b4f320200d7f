#pragma once
// TVistrel::TGestures: the pointer's state over the control and the hot-spot events it raises.
#include "Vistrel.h"

/** Owns the current (hovered) and the pressed hot spot and the press's progress; finds hot
    spots again by serial after handlers ran; raises the hot-spot events and signals.

    Handlers may open modal boxes, remove or insert hot spots, rebind events or free the
    control (and with it this object). After every handler the routines go on only while the
    control lives, and act only on the hot spot they were about, found again by its serial, or
    on none. */
class TVistrel::TGestures {
public:
    explicit TGestures(TVistrel& Control);

    int HoverIndex() const { return FHoverIndex; }
    int PressedIndex() const { return FPressedIndex; }
    /** True from a release's start until the next press. */
    bool ReleaseHandled() const { return FReleaseHandled; }
    /** True between a double click and the second press it stands for. */
    bool SkipNextPress() const { return FSkipNextPress; }

    /** Sets the current or pressed index alone: no events, no repaint (the model's resets). */
    void PutHover(int Index) { FHoverIndex = Index; }
    void PutPressed(int Index) { FPressedIndex = Index; }
    /** Forgets the current and the pressed hot spot. */
    void Forget();
    /** After the list changed to Count hot spots: a removal shifts the positions after it, so
        the current and pressed indexes are dropped. */
    void ListChanged(int Count);
    /** Drops a current or pressed index that no longer names a hot spot. */
    void DropStaleIndexes();

    /** The serial of hot spot Index, 0 for none. */
    uint64_t SerialAt(int Index) const;
    /** Where the hot spot of that serial is now (Guess first), or -1 once it is gone. */
    int IndexOfSerial(uint64_t Serial, int Guess) const;

    /** Makes NewIndex (-1 or a valid index) current: the old one's exit, the new one's enter. */
    void SetHoverIndex(int NewIndex);
    /** The pointer at (X, Y) in the control, after the inherited handling. */
    void Move(int X, int Y);
    void Press(TMouseButton Button, int X, int Y);
    void Release(int X, int Y);
    void DoubleClick();
    /** The pointer left the control. */
    void Leave();

private:
    /** Raises Event for hot spot Index through a copy of the handler, which may rebind the
        event or free the control while it runs, then emits Signal for that hot spot where the
        handler left it (not when it removed it). */
    void RaiseHotSpot(const THotSpotEvent& Event, void (TVistrel::*Signal)(int), int Index);
    void RaiseEnter(int Index) { RaiseHotSpot(C.OnHotSpotEnter, &TVistrel::hotSpotEntered, Index); }
    void RaiseExit(int Index) { RaiseHotSpot(C.OnHotSpotExit, &TVistrel::hotSpotExited, Index); }
    void RaiseClick(int Index) { RaiseHotSpot(C.OnHotSpotClick, &TVistrel::hotSpotClicked, Index); }
    void RaiseRightClick(int Index) { RaiseHotSpot(C.OnHotSpotRightClick, &TVistrel::hotSpotRightClicked, Index); }
    void RaiseDblClick(int Index) { RaiseHotSpot(C.OnHotSpotDblClick, &TVistrel::hotSpotDoubleClicked, Index); }
    int TargetForPress(int X, int Y);
    void ArmPress(int Target);
    void EndPress(bool Over);
    void DrawCurrentHover();

    TVistrel& C;
    int FHoverIndex = -1;
    int FPressedIndex = -1;
    bool FReleaseHandled = false;
    bool FSkipNextPress = false;
    int FKnownCount = 0;
};
