#include "ControlPicture.h"

#include <vistrel/control/Vistrel.h>

#include <vistrel/graphics/Canvas.h>

#include <QPainter>

namespace {

// The picture flattened as the control flattens it: an opaque raster as it is, anything else
// drawn over the control's Color (a picture with alpha blended, as a Qt programmer expects).
QImage FlatPicture(const TVistrel& Control, const TGraphic& Graphic)
{
    const QImage& raster = Graphic.Image();
    if (!Control.Transparent() && !Graphic.Transparent() && !Graphic.Empty() && raster.format() == QImage::Format_RGB32)
        return raster;
    const QSize size = Graphic.Empty() ? QSize(Control.Width(), Control.Height()) : QSize(Graphic.Width(), Graphic.Height());
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(ToQColor(Control.Color()));
    TCanvas canvas(&flat);
    if (!Graphic.Transparent() && !Graphic.Empty() && raster.hasAlphaChannel()) canvas.BlendImage(QPoint(0, 0), raster);
    else canvas.Draw(0, 0, Graphic);
    return flat;
}

}  // namespace

QImage ControlPicture(const TVistrel& Control)
{
    const int w = Control.Width(), h = Control.Height();
    const TGraphic* graphic = Control.Picture()->Graphic();
    if (!graphic || w <= 0 || h <= 0) return {};
    // Laid out as the control lays out its background copy: on white, at the top left or
    // stretched to the control's size, scaled without smoothing.
    const QImage flat = FlatPicture(Control, *graphic);
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (Control.Stretch()) painter.drawImage(QRect(0, 0, w, h), flat);
    else painter.drawImage(0, 0, flat);
    return picture;
}
