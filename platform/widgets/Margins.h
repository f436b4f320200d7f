#pragma once
// TMargins: the space a control keeps around itself when it is aligned with margins.
#include <vistrel/core/Persistent.h>

/** Left, top, right and bottom margin in pixels, 3 each on a new control. */
class TMargins : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
public:
    static constexpr int DefaultMargin = 3;
    TMargins() = default;

    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    int Right() const { return FRight; }
    void SetRight(int Value) { FRight = Value; }
    int Bottom() const { return FBottom; }
    void SetBottom(int Value) { FBottom = Value; }
    Q_INVOKABLE bool LeftStored() const { return FLeft != DefaultMargin; }
    Q_INVOKABLE bool TopStored() const { return FTop != DefaultMargin; }
    Q_INVOKABLE bool RightStored() const { return FRight != DefaultMargin; }
    Q_INVOKABLE bool BottomStored() const { return FBottom != DefaultMargin; }

    void Assign(const TPersistent* Source) override;

private:
    int FLeft = DefaultMargin;
    int FTop = DefaultMargin;
    int FRight = DefaultMargin;
    int FBottom = DefaultMargin;
};
