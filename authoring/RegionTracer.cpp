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
// own layout, which marks the frame 1); Filled is the region's box in picture pixels.
cv::Mat FillRegion(const cv::Mat& colours, QPoint at, int tolerance, cv::Rect& Filled)
{
    cv::Mat mask = cv::Mat::zeros(colours.rows + 2, colours.cols + 2, CV_8UC1);
    const cv::Scalar range(tolerance, tolerance, tolerance);
    const int flags = 8 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    cv::floodFill(colours, mask, cv::Point(at.x(), at.y()), cv::Scalar(), &Filled, range, range,
                  flags);
    return mask;
}

// Selected's nonzero pixels as 255 with two zero pixels around them: room to grow and a frame
// that keeps contours along the picture's edge closed.
cv::Mat Framed(const cv::Mat& Selected)
{
    cv::Mat framed;
    cv::copyMakeBorder(Selected, framed, 2, 2, 2, 2, cv::BORDER_CONSTANT, cv::Scalar(0));
    return framed;
}

// The control's hit test counts a pixel on a clockwise outline's top edge as inside and one on
// any other edge as outside. Growing the region by a pixel to the left, right and below makes an
// outline through the border of the grown region take in exactly the region's pixels.
cv::Mat GrowToHitOutline(const cv::Mat& mask)
{
    const cv::Mat kernel = (cv::Mat_<uchar>(3, 3) << 0, 1, 0, 1, 1, 1, 0, 0, 0);
    cv::Mat grown;
    cv::dilate(mask, grown, kernel, cv::Point(1, 1));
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

// The outline of the largest connected set of nonzero pixels of Region, whose pixel (0, 0)
// lies at Origin in the picture, simplified to MaxError, in picture pixels.
QPolygon OutlineOf(const cv::Mat& Region, cv::Point Origin, double MaxError)
{
    const std::vector<cv::Point> border = LargestOuterBorder(GrowToHitOutline(Region));
    if (border.empty()) return {};
    std::vector<cv::Point> simplified;
    cv::approxPolyDP(border, simplified, std::max(0.0, MaxError), true);
    // Clockwise on the screen (y down): a positive oriented area in OpenCV's terms.
    if (cv::contourArea(simplified, true) < 0) std::reverse(simplified.begin(), simplified.end());
    if (simplified.size() < 3) return {};  // a pixel or a line has no inside to click
    QPolygon outline;
    outline.reserve(static_cast<int>(simplified.size()));
    for (const cv::Point& p : simplified) outline << QPoint(p.x + Origin.x, p.y + Origin.y);
    return outline;
}

}  // namespace

QPolygon TraceRegion(const QImage& picture, QPoint at, const TTraceOptions& options)
{
    if (picture.isNull() || !picture.rect().contains(at)) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int tolerance = std::clamp(options.Tolerance, 0, 255);
    cv::Rect filled;
    const cv::Mat mask = FillRegion(ColourMatrix(rgb), at, tolerance, filled);
    // Only the region's box is worked on; the mask's pixels are one off the picture's.
    const cv::Mat box = mask(filled + cv::Point(1, 1));
    return OutlineOf(Framed(box == 255), filled.tl() - cv::Point(2, 2), options.MaxError);
}

std::vector<QPolygon> TraceAllOfColour(const QImage& picture, QPoint at, const TTraceOptions& options)
{
    if (picture.isNull() || !picture.rect().contains(at)) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const cv::Mat colours = ColourMatrix(rgb);
    // floodFill's fixed range: each channel within the tolerance of the clicked pixel's.
    const int tolerance = std::clamp(options.Tolerance, 0, 255);
    const cv::Vec3b seed = colours.at<cv::Vec3b>(at.y(), at.x());
    cv::Scalar low, high;
    for (int c = 0; c < 3; ++c) {
        low[c] = std::max(0, seed[c] - tolerance);
        high[c] = std::min(255, seed[c] + tolerance);
    }
    cv::Mat like;
    cv::inRange(colours, low, high, like);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(like, labels, stats, centroids, 8, CV_32S);
    std::vector<QPolygon> outlines;
    for (int label = 1; label < count; ++label) {  // 0 is everything else
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        // Each region on its own, so one a pixel from another does not grow into it.
        QPolygon outline = OutlineOf(Framed(labels(box) == label), box.tl() - cv::Point(2, 2), options.MaxError);
        if (!outline.isEmpty()) outlines.push_back(std::move(outline));
    }
    return outlines;
}

QPolygon TraceMask(const QImage& mask, double maxError)
{
    if (mask.isNull()) return {};
    const QImage gray = mask.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat view(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                       static_cast<size_t>(gray.bytesPerLine()));
    return OutlineOf(Framed(view != 0), cv::Point(-2, -2), maxError);
}
