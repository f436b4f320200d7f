/*
 * Samples the control's hit testing into a grid of pixels. THitMap asks the control once per pixel
 * and keeps the answers row by row, so Answered reads stored labels and reflects the control as it
 * was at construction. SpotHits instead asks one hot spot directly, so pixels covered by others
 * count too.
 */
#include "HitMap.h"

#include <vistrel/control/Vistrel.h>

THitMap::THitMap(const TVistrel& Control) : FSize(std::max(0, Control.Width()), std::max(0, Control.Height()))
{
    // Checked in 64 bits before the labels are allocated: 8192 x 4096 just fits, one more row does
    // not.
    if (qint64{FSize.width()} * FSize.height() > MaxPixels)
        throw EMapTooLarge(QStringLiteral("the control is too large to map (%1 x %2 pixels)")
                               .arg(FSize.width()).arg(FSize.height()));
    FLabels.resize(static_cast<std::size_t>(FSize.width()) * FSize.height());
    for (int y = 0; y < FSize.height(); ++y)
        for (int x = 0; x < FSize.width(); ++x)
            FLabels[static_cast<std::size_t>(y) * FSize.width() + x] = Control.HotSpotAt(x, y);
}

TPixelMask THitMap::Answered(int Index, const QRect& Box) const
{
    // Clipped first, since At does not check its coordinates.
    TPixelMask mask(Box & QRect(QPoint(0, 0), FSize));
    for (int y = mask.Area.top(); y <= mask.Area.bottom(); ++y)
        for (int x = mask.Area.left(); x <= mask.Area.right(); ++x)
            if (At(x, y) == Index) mask.Set(x, y);
    return mask;
}

QRect SpotReach(const TVistrel& Control, int Index)
{
    // An ellipse answers in a band up to 2 pixels beyond its extents, and a box takes its
    // right and bottom edges too.
    const QRect box = Control.HotSpots()->Items(Index)->ExtentsBox().adjusted(-3, -3, 4, 4);
    return box & QRect(0, 0, std::max(0, Control.Width()), std::max(0, Control.Height()));
}

TPixelMask SpotHits(TVistrel& Control, int Index)
{
    THotSpot& spot = *Control.HotSpots()->Items(Index);
    TPixelMask mask(SpotReach(Control, Index));
    for (int y = mask.Area.top(); y <= mask.Area.bottom(); ++y)
        for (int x = mask.Area.left(); x <= mask.Area.right(); ++x)
            if (spot.HitTest(x, y) != 0) mask.Set(x, y);
    return mask;
}
