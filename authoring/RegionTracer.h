#pragma once
// The magic wand: the outline of a connected region of like colour around a picture pixel.
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <vector>

/** How a region is traced: Tolerance bounds each of R, G and B's distance from the clicked
    pixel's (0..255); MaxError is the most, in picture pixels, the simplified outline may stray
    from the region's border. */
struct TTraceOptions {
    int Tolerance = 32;
    double MaxError = 1.0;
};

/** The outer border of the 8-connected region of pixels whose colour is within
    options.Tolerance of the pixel at `at`, simplified to options.MaxError, in picture pixels.
    Holes inside the region are ignored. Empty when `at` lies outside the picture, the picture
    is null, or nothing can be traced. */
QPolygon TraceRegion(const QImage& picture, QPoint at, const TTraceOptions& options = {});

/** Every 8-connected region of the picture whose pixels lie within options.Tolerance of the
    colour at `at`, each traced as TraceRegion traces it from one of its pixels (outer border,
    simplified), in the order of their topmost, then leftmost, pixels. Regions too thin to
    have an inside are left out; empty when `at` lies outside the picture or the picture is
    null. */
std::vector<QPolygon> TraceAllOfColour(const QImage& picture, QPoint at, const TTraceOptions& options = {});

/** The outer border of the largest 8-connected set of mask's nonzero (non-black) pixels,
    simplified to maxError, as TraceRegion gives it for a region. */
QPolygon TraceMask(const QImage& mask, double maxError);
