#pragma once
// TGraphicControl: a light control that paints itself but never takes the keyboard focus.
#include "CustomControl.h"

/** A self-painting control without focus. On Qt every control is a widget, so it shares
    TCustomControl's surface and paint cycle; what differs is that it never takes the focus,
    as a control without a window of its own cannot. */
class TGraphicControl : public TCustomControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
};
