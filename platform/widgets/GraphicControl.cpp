/*
 * Builds a custom control that takes no focus by Tab or click.
 */
#include "GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    setFocusPolicy(Qt::NoFocus);
}

TGraphicControl::~TGraphicControl() = default;
