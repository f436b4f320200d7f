/*
 * Implements what the picture classes share: transparency, keyed drawing, change reporting,
 * creation by class name and size limits. Draw pulls the raster and the key from the derived class
 * through virtual calls, and SetTransparent reports through Changed.
 */
#include "Graphic.h"

#include "Bitmap.h"
#include "Canvas.h"
#include <vistrel/core/Exceptions.h>
#include "JPEGImage.h"

void TGraphic::SetTransparent(bool Value)
{
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed();
}

void TGraphic::Draw(TCanvas& Canvas, const QRect& Dest) const
{
    if (Empty()) return;
    std::optional<QRgb> key;
    if (FTransparent) key = TransparentKey();
    Canvas.CopyImage(Dest, Image(), Image().rect(), key);
}

void TGraphic::Changed()
{
    if (OnChange) OnChange(this);
}

std::unique_ptr<TGraphic> TGraphic::CreateByClassName(const QString& Name)
{
    if (Name == QLatin1String("TBitmap")) return std::make_unique<TBitmap>();
    if (Name == QLatin1String("TJPEGImage")) return std::make_unique<TJPEGImage>();
    throw EInvalidGraphic(QStringLiteral("Unknown picture class \"%1\"").arg(Name));
}

bool GraphicSizeFits(qint64 Width, qint64 Height)
{
    // Both sides are bounded before the product is formed, so it cannot overflow. 8192 x 8192 is
    // exactly the pixel limit and passes; 8193 x 8192 does not.
    return Width >= 0 && Height >= 0 && Width <= MaxGraphicSide && Height <= MaxGraphicSide
        && Width * Height <= MaxGraphicPixels;
}

void CheckGraphicSize(qint64 Width, qint64 Height)
{
    if (!GraphicSizeFits(Width, Height))
        throw EInvalidGraphic(
            QStringLiteral("Picture size %1 x %2 is too large").arg(Width).arg(Height));
}
