#pragma once
// A stand-in for the control that owns hot spots: records every call the model makes into it.
#include <vistrel/control/HotSpotOwner.h>
#include <vistrel/control/HotSpots.h>
#include <vistrel/graphics/Picture.h>

#include <memory>
#include <vector>

class FakeOwner : public THotSpotOwner {
public:
    FakeOwner() : HotSpots(this) {}

    void Invalidate() override { ++Invalidates; }
    void DrawSelectedState(int Index) override { Drawn.push_back(Index); }
    void RestoreHotSpot(int Index) override { Restored.push_back(Index); }
    void EnableBlinkTimer() override { ++TimerEnables; }
    TSelectionMode SelectionMode() const override { return Mode; }
    TComponentState ComponentState() const override { return State; }
    void SetHoverIndex(int Value) override { HoverIndex = Value; }
    void SetPressedIndex(int Value) override { PressedIndex = Value; }
    TPicture* Picture() const override { return FPicture.get(); }
    bool Stretch() const override { return IsStretched; }
    int Width() const override { return ControlWidth; }
    int Height() const override { return ControlHeight; }
    TCustomImageList* Images() const override { return ImageList; }
    TPersistent* OwnerPersistent() override { return &Persistent; }

    /** Forgets the calls recorded so far. */
    void ClearCalls()
    {
        Invalidates = TimerEnables = 0;
        Drawn.clear();
        Restored.clear();
    }

    int Invalidates = 0;
    int TimerEnables = 0;
    std::vector<int> Drawn;
    std::vector<int> Restored;
    int HoverIndex = 7;
    int PressedIndex = 7;
    TSelectionMode Mode = smSingleSelect;
    TComponentState State = 0;
    bool IsStretched = false;
    int ControlWidth = 200;
    int ControlHeight = 200;
    TCustomImageList* ImageList = nullptr;
    TPersistent Persistent;
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    // Declared last: its hot spots may call back into the members above while dying.
    THotSpots HotSpots;
};
