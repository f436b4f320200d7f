#pragma once
// Which hot spot the control answers at each of its pixels.
#include "PixelRings.h"

#include <vistrel/core/Exceptions.h>

#include <QSize>
#include <vector>

class TVistrel;

/** The control is too large to map pixel by pixel. */
class EMapTooLarge : public Exception { public: using Exception::Exception; };

/** The control's answers over its client area (Size): for each pixel, the index HotSpotAt
    gives there, or -1. */
class THitMap {
public:
    /** Asks Control at every pixel; EMapTooLarge beyond MaxPixels pixels. */
    explicit THitMap(const TVistrel& Control);
    static constexpr qint64 MaxPixels = qint64{1} << 25;

    QSize Size() const { return FSize; }
    int At(int X, int Y) const { return FLabels[static_cast<std::size_t>(Y) * FSize.width() + X]; }
    /** The pixels at which the control answers with hot spot Index, within Box. */
    TPixelMask Answered(int Index, const QRect& Box) const;

private:
    QSize FSize;
    std::vector<int> FLabels;
};

/** The pixels of the control's client area that hot spot Index's own outline hits, whatever
    lies over it. */
TPixelMask SpotHits(TVistrel& Control, int Index);
/** The box within the client area that holds every pixel hot spot Index may hit. */
QRect SpotReach(const TVistrel& Control, int Index);
