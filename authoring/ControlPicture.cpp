#include "ControlPicture.h"

#include <vistrel/control/Vistrel.h>

#include <QBuffer>
#include <QImageWriter>

QImage ControlPicture(const TVistrel& Control)
{
    const int w = Control.Width(), h = Control.Height();
    if (IsEmptyPicture(Control.Picture()) || w <= 0 || h <= 0) return {};
    // A plain rectangle over the whole control: its look is the background alone.
    THotSpotShape whole(stRectangle);
    whole.SetBounds(0, 0, w, h);
    TPicture none;
    const TLookControl control{true, Control.Stretch(), QSize(w, h),
                               QSize(Control.Picture()->Width(), Control.Picture()->Height()), nullptr};
    TBitmap look;
    BuildClippedLook({whole, control, Control.Picture(), false, false, none, clNone, -1, {}}, look);
    return look.Image().convertToFormat(QImage::Format_RGB32);
}

QByteArray EncodeImage(const QImage& Image, const QString& Suffix)
{
    QByteArray bytes;
    if (Image.isNull()) return bytes;
    const QByteArray format = Suffix.isEmpty() ? QByteArray("png") : Suffix.toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image.save(&buffer, format.constData())) bytes.clear();
    return bytes;
}
