#include "RegionTracer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

// A 3-channel view of the picture in R, G, B order; the fill compares channels one by one.
cv::Mat ColourMatrix(const QImage& rgb)
{
    return cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                   static_cast<size_t>(rgb.bytesPerLine()));
}

// The filled region as 255 in a mask the picture's size plus a one-pixel frame (floodFill's
// own layout, which marks the frame 1), so contours along the picture's edge stay closed.
cv::Mat FillRegion(const cv::Mat& colours, QPoint at, int tolerance)
{
    cv::Mat mask = cv::Mat::zeros(colours.rows + 2, colours.cols + 2, CV_8UC1);
    const cv::Scalar range(tolerance, tolerance, tolerance);
    const int flags = 8 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    cv::floodFill(colours, mask, cv::Point(at.x(), at.y()), cv::Scalar(), nullptr, range, range,
                  flags);
    return mask == 255;
}

// The control's hit test counts a pixel on a left-facing edge of an outline as outside and one
// on a right-facing, top or bottom edge as inside; growing the region by a pixel to the left
// makes the outline take in exactly the region's pixels.
cv::Mat GrowLeftward(const cv::Mat& mask)
{
    cv::Mat grown;
    cv::dilate(mask, grown, cv::Mat::ones(1, 2, CV_8UC1), cv::Point(0, 0));
    return grown;
}

std::vector<cv::Point> LargestOuterBorder(const cv::Mat& mask)
{
    std::vector<std::vector<cv::Point>> borders;
    cv::findContours(mask, borders, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (borders.empty()) return {};
    return *std::max_element(borders.begin(), borders.end(), [](const auto& a, const auto& b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
}

}  // namespace

QPolygon TraceRegion(const QImage& picture, QPoint at, const TTraceOptions& options)
{
    if (picture.isNull() || !picture.rect().contains(at)) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int tolerance = std::clamp(options.Tolerance, 0, 255);
    const cv::Mat mask = FillRegion(ColourMatrix(rgb), at, tolerance);
    const std::vector<cv::Point> border = LargestOuterBorder(GrowLeftward(mask));
    if (border.empty()) return {};
    std::vector<cv::Point> simplified;
    cv::approxPolyDP(border, simplified, std::max(0.0, options.MaxError), true);
    if (simplified.size() < 3) return {};  // a pixel or a line has no inside to click
    QPolygon outline;
    outline.reserve(static_cast<int>(simplified.size()));
    // The mask's frame shifts everything by one pixel.
    for (const cv::Point& p : simplified) outline << QPoint(p.x - 1, p.y - 1);
    return outline;
}
