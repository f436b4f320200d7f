/*
 * Keeps premultiplied rasters of one size and draws them by index. Add clears a transparent
 * bitmap's keyed pixels while storing it, so Draw needs no key: it only blends the stored raster,
 * or a greyed copy for the disabled look. SetSize empties the list, so images have to be added
 * after it. Registered callbacks run from the destructor, while the images still exist.
 */
#include "CustomImageList.h"

#include "Bitmap.h"
#include "Canvas.h"
#include "Graphic.h"

#include <QPainter>
#include <algorithm>

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList()
{
    // Move the callbacks out first: one may remove another while it runs.
    auto notifications = std::move(FFreeNotifications);
    // The map is ordered by handle and handles count up, so callbacks run in the order they were
    // registered.
    for (auto& [handle, callback] : notifications) callback();
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    // Throws before anything is changed, so a refused size leaves the list as it was.
    CheckGraphicSize(AWidth, AHeight);
    FWidth = AWidth;
    FHeight = AHeight;
    Clear();
}

int TCustomImageList::Add(const TBitmap& Image)
{
    QImage item(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    item.fill(Qt::transparent);
    if (!Image.Image().isNull()) {
        QImage source = Image.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (Image.Transparent()) {
            // Pixels match on colour alone: alpha is masked off on both sides, and premultiplying
            // is undone first because it darkens translucent colours.
            const QRgb key = ToQColor(Image.TransparentColor()).rgb() & 0xFFFFFFu;
            for (int y = 0; y < source.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(source.scanLine(y));
                for (int x = 0; x < source.width(); ++x)
                    if ((qUnpremultiply(row[x]) & 0xFFFFFFu) == key) row[x] = 0;
            }
        }
        QPainter p(&item);
        // Source mode copies alpha as it is instead of blending; the painter clips a larger bitmap
        // at the item's edges.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
    }
    FImages.push_back(std::move(item));
    return Count() - 1;
}

namespace {

// The disabled look: each pixel's grey level, lightened halfway towards white.
QImage Greyed(const QImage& image)
{
    QImage grey = image;
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            const int level = (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
            // Opaque pure red gives level 255 * 11 / 32 = 87 and light (87 + 255) / 2 = 171. The
            // weights add up to 32, so light never exceeds alpha and the pixel stays validly
            // premultiplied.
            const int light = (level + a) / 2;  // premultiplied white is (a, a, a)
            row[x] = qRgba(light, light, light, a);
        }
    }
    return grey;
}

}  // namespace

void TCustomImageList::Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (Index < 0 || Index >= Count()) return;
    const QImage& image = FImages[Index];
    Canvas.BlendImage(QPoint(X, Y), Enabled ? image : Greyed(image));
}

int TCustomImageList::AddFreeNotification(std::function<void()> Callback)
{
    const int handle = FNextHandle++;
    FFreeNotifications.emplace(handle, std::move(Callback));
    return handle;
}

void TCustomImageList::RemoveFreeNotification(int Handle) { FFreeNotifications.erase(Handle); }
