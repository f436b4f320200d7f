// TVistrel in a Qt layout: its size hint and size policy.
#include "Vistrel.h"

QSize TVistrel::sizeHint() const
{
    const TGraphic* graphic = FPicture->Graphic();
    if (graphic && !graphic->Empty()) return QSize(graphic->Width(), graphic->Height());
    return FAskedSize;
}

void TVistrel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only sizes given by the program or form data count: a layout's own sizing goes through
    // setGeometry and must not feed back into the hint.
    if (size() == FAskedSize) return;
    FAskedSize = size();
    updateGeometry();
}

void TVistrel::UpdateSizePolicy()
{
    // AutoSize: exactly the picture's size. Stretch: the picture follows the control, so it
    // takes whatever room the layout has. Otherwise the picture is drawn unscaled and the
    // control may grow or shrink around it.
    const QSizePolicy::Policy policy = FAutoSize ? QSizePolicy::Fixed
                                       : FStretch ? QSizePolicy::Expanding
                                                  : QSizePolicy::Preferred;
    setSizePolicy(policy, policy);
}
