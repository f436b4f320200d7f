/*
 * Keeps the limits consistent: each setter rejects a negative value before storing anything, drags
 * the opposite limit along when the two would cross, and then reports once through Change.
 */
#include "SizeConstraints.h"

#include <vistrel/core/Exceptions.h>

void TSizeConstraints::CheckLimit(int Value)
{
    if (Value < 0) throw EConvertError(QStringLiteral("Size limit %1 is negative").arg(Value));
}

int TSizeConstraints::Constrain(int Value, int Min, int Max)
{
    // Zero switches a limit off: with Min 20 and Max 0, 500 passes unchanged while 5 becomes 20.
    if (Min > 0 && Value < Min) return Min;
    if (Max > 0 && Value > Max) return Max;
    return Value;
}

void TSizeConstraints::SetMaxHeight(int Value)
{
    CheckLimit(Value);
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    // With a minimum of 100, a maximum of 60 pulls the minimum down to 60; 0 leaves it alone.
    if (Value > 0 && Value < FMinHeight) FMinHeight = Value;
    Change();
}

void TSizeConstraints::SetMaxWidth(int Value)
{
    CheckLimit(Value);
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    if (Value > 0 && Value < FMinWidth) FMinWidth = Value;
    Change();
}

void TSizeConstraints::SetMinHeight(int Value)
{
    CheckLimit(Value);
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && Value > FMaxHeight) FMaxHeight = Value;
    Change();
}

void TSizeConstraints::SetMinWidth(int Value)
{
    CheckLimit(Value);
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && Value > FMaxWidth) FMaxWidth = Value;
    Change();
}

void TSizeConstraints::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TSizeConstraints*>(Source);
    if (!source) return TPersistent::Assign(Source);
    // Written straight to the fields, so OnChange runs once for all four limits.
    FMaxHeight = source->FMaxHeight;
    FMaxWidth = source->FMaxWidth;
    FMinHeight = source->FMinHeight;
    FMinWidth = source->FMinWidth;
    Change();
}

void TSizeConstraints::Change()
{
    if (OnChange) OnChange();
}
