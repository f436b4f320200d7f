#pragma once
// A colour-coded map read into regions: one label per pixel.
#include "ColourTable.h"

#include <QImage>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

/** How a whole map is traced. Tolerance: each of R, G and B within it of a region's colour
    (0..255); MaxError: the most a simplified border strays from the pixel edges; MinArea: the
    fewest pixels a colour needs to be a region when no table names the regions; LineWidth:
    pixels of no region this close to a region (frontier and coast lines) go to the nearest. */
struct TMapTraceOptions {
    int Tolerance = 0;
    double MaxError = 0.5;
    int MinArea = 64;
    int LineWidth = 2;
};

/** A region as the hot spot will name it. */
struct TMapRegion {
    QString Name;
    QString Hint;
    std::optional<int> Id;
};

/** Every pixel's region: Labels[y * Width + x] is 0 for none, else 1 + its index in Regions. */
struct TRegionRaster {
    int Width = 0;
    int Height = 0;
    std::vector<int32_t> Labels;
    std::vector<TMapRegion> Regions;
    /** One line per table row that names nothing in the picture. */
    QStringList Absent;

    int32_t At(int X, int Y) const
    {
        return X < 0 || Y < 0 || X >= Width || Y >= Height ? 0 : Labels[std::size_t(Y) * Width + X];
    }
};

/** The regions of Picture named by Table's rows (in table order, a name once), or without a
    table every colour of at least MinArea pixels but the picture's border colour, largest
    first, named `#rrggbb`; then the line pixels are given to the nearest region. */
TRegionRaster MakeRegionRaster(const QImage& Picture, const std::vector<TColourTableRow>* Table,
                               const TMapTraceOptions& Options);
