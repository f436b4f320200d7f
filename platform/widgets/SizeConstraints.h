#pragma once
// TSizeConstraints: the smallest and largest size a control may take.
#include <vistrel/core/Persistent.h>

#include <functional>

/** Limits on a control's width and height; 0 means no limit. A maximum below the minimum
    lowers the minimum with it, a minimum above the maximum raises the maximum. */
class TSizeConstraints : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
public:
    TSizeConstraints() = default;

    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    Q_INVOKABLE bool MaxHeightStored() const { return FMaxHeight != 0; }
    Q_INVOKABLE bool MaxWidthStored() const { return FMaxWidth != 0; }
    Q_INVOKABLE bool MinHeightStored() const { return FMinHeight != 0; }
    Q_INVOKABLE bool MinWidthStored() const { return FMinWidth != 0; }

    /** A side clamped into [Min, Max]; the minimum wins when the limits cross. */
    int ConstrainWidth(int Value) const { return Constrain(Value, FMinWidth, FMaxWidth); }
    int ConstrainHeight(int Value) const { return Constrain(Value, FMinHeight, FMaxHeight); }

    void Assign(const TPersistent* Source) override;

    /** After any limit changed. */
    std::function<void()> OnChange;

private:
    static int Constrain(int Value, int Min, int Max);
    static void CheckLimit(int Value);
    void Change();

    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};
