#include "HitOutline.h"

#include "RegionTracer.h"

#include <vistrel/control/HotSpot.h>

#include <QImage>
#include <cstdint>

std::vector<QPoint> HitOutline(THotSpot& Spot)
{
    // Nothing is hit beyond an ellipse's rim band of 2 pixels around its extents.
    const QRect area = Spot.ExtentsBox().adjusted(-3, -3, 4, 4);
    // Beyond the largest control there is nothing to hit.
    if (int64_t{area.width()} * area.height() > (int64_t{1} << 26)) return {};
    QImage mask(area.size(), QImage::Format_Grayscale8);
    if (mask.isNull()) return {};
    for (int y = 0; y < area.height(); ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < area.width(); ++x)
            row[x] = Spot.HitTest(area.left() + x, area.top() + y) ? 255 : 0;
    }
    std::vector<QPoint> vertices;
    for (const QPoint& p : TraceMask(mask, 0)) vertices.push_back(p + area.topLeft());
    return vertices;
}
