#include "RegionRaster.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>

namespace {

int ChannelDistance(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

QString ColourName(QRgb Colour)
{
    return QStringLiteral("#%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// How unlike two colours look, brightness weighing most: a JPEG keeps each pixel's brightness
// but blurs its hue over two pixels, so at a border between two regions the brightness still
// says which side a pixel was painted.
int LookDistance(QRgb A, QRgb B)
{
    const int dr = qRed(A) - qRed(B), dg = qGreen(A) - qGreen(B), db = qBlue(A) - qBlue(B);
    const int dy = 299 * dr + 587 * dg + 114 * db;         // brightness, times 1000
    const int du = 1000 * db - dy, dv = 1000 * dr - dy;    // blue and red difference, times 1000
    return int((int64_t(dy) * dy * 8 + int64_t(du) * du + int64_t(dv) * dv) / 1000000);
}

// The label (or 0) of each distinct colour, worked out once per colour: of Colours within
// Tolerance in each of R, G and B, the one that looks nearest, the first of equals.
class TColourLabeller {
public:
    TColourLabeller(std::vector<std::pair<QRgb, int32_t>> Colours, int Tolerance)
        : FColours(std::move(Colours)), FTolerance(Tolerance)
    {
        // Without a tolerance a colour is its row's or none: known at once, however long the
        // table and however many colours the picture has.
        if (FTolerance == 0)
            for (const auto& [colour, label] : FColours) FKnown.emplace(colour & 0xFFFFFF, label);
        // With one, each row sits in a cell of 16 x 16 x 16 colours; a pixel looks only in the
        // cells its tolerance reaches, in row order.
        FCells.resize(CellCount);
        for (std::size_t i = 0; i < FColours.size(); ++i) FCells[CellOf(FColours[i].first)].push_back(i);
    }

    int32_t operator()(QRgb Pixel)
    {
        Pixel &= 0xFFFFFF;
        if (Pixel == FLastPixel) return FLastLabel;
        auto found = FKnown.find(Pixel);
        if (found == FKnown.end()) found = FKnown.emplace(Pixel, FTolerance == 0 ? 0 : Nearest(Pixel)).first;
        FLastPixel = Pixel;
        return FLastLabel = found->second;
    }

private:
    static constexpr int CellSide = 16, CellsPerChannel = 256 / CellSide;
    static constexpr std::size_t CellCount = CellsPerChannel * CellsPerChannel * CellsPerChannel;
    static std::size_t Cell(int R, int G, int B) { return std::size_t((R * CellsPerChannel + G) * CellsPerChannel + B); }
    static std::size_t CellOf(QRgb C) { return Cell(qRed(C) / CellSide, qGreen(C) / CellSide, qBlue(C) / CellSide); }

    int32_t Nearest(QRgb Pixel) const
    {
        const auto range = [&](int Channel) {
            return std::pair{std::max(0, Channel - FTolerance) / CellSide, std::min(255, Channel + FTolerance) / CellSide};
        };
        const auto [r0, r1] = range(qRed(Pixel));
        const auto [g0, g1] = range(qGreen(Pixel));
        const auto [b0, b1] = range(qBlue(Pixel));
        std::size_t best = FColours.size();
        int bestDistance = INT_MAX;
        for (int r = r0; r <= r1; ++r)
            for (int g = g0; g <= g1; ++g)
                for (int b = b0; b <= b1; ++b)
                    for (const std::size_t i : FCells[Cell(r, g, b)]) {
                        if (ChannelDistance(Pixel, FColours[i].first) > FTolerance) continue;
                        const int d = LookDistance(Pixel, FColours[i].first);
                        if (d < bestDistance || (d == bestDistance && i < best)) bestDistance = d, best = i;
                    }
        return best < FColours.size() ? FColours[best].second : 0;
    }

    std::vector<std::pair<QRgb, int32_t>> FColours;
    int FTolerance;
    std::vector<std::vector<std::size_t>> FCells;  // row indexes by cell
    std::unordered_map<QRgb, int32_t> FKnown;
    QRgb FLastPixel = 0xFFFFFFFF;
    int32_t FLastLabel = 0;
};

// Labels every pixel by its colour; returns how many pixels each label took.
std::vector<int64_t> LabelByColour(const QImage& Rgb, TColourLabeller& Labeller, TRegionRaster& Raster, std::size_t Labels)
{
    std::vector<int64_t> counts(Labels + 1, 0);
    for (int y = 0; y < Raster.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(Rgb.constScanLine(y));
        int32_t* labels = &Raster.Labels[std::size_t(y) * Raster.Width];
        // A run of one colour at a time: flat maps have long runs.
        for (int x = 0, run = 0; x < Raster.Width; x = run) {
            const QRgb colour = line[x];
            for (run = x + 1; run < Raster.Width && line[run] == colour;) ++run;
            const int32_t label = Labeller(colour);
            std::fill(labels + x, labels + run, label);
            counts[std::size_t(label)] += run - x;
        }
    }
    return counts;
}

// The label a name has, made on its first row.
int32_t LabelOf(const TColourTableRow& Row, TRegionRaster& Raster, std::map<QString, int32_t>& Labels)
{
    auto [at, added] = Labels.emplace(Row.Name, 0);
    if (added) {
        Raster.Regions.push_back({Row.Name, Row.Hint.isEmpty() ? Row.Name : Row.Hint, Row.Id});
        at->second = int32_t(Raster.Regions.size());
    }
    return at->second;
}

// Why a row names nothing: its colour is not in the picture or is an earlier row's, or its
// point lies outside the picture or in an area an earlier row took.
QString AbsentText(const TColourTableRow& Row, const QSize& Picture, bool Shadowed)
{
    const QString row = QStringLiteral("line %1: \"%2\" ").arg(Row.Line).arg(Row.Name);
    if (Row.Colour)
        return row + QStringLiteral("(%1) ").arg(ColourName(*Row.Colour)) +
               (Shadowed ? QStringLiteral("has the colour of an earlier row") : QStringLiteral("is not in the picture"));
    return row + QStringLiteral("(%1,%2) ").arg(Row.At->x()).arg(Row.At->y()) +
           (QRect(QPoint(), Picture).contains(*Row.At) ? QStringLiteral("lies in an area an earlier row took")
                                                        : QStringLiteral("lies outside the picture"));
}

// Each point row takes the 4-connected area of like colour around its pixel; an area already
// taken by an earlier row stays with it.
void LabelPointRows(const QImage& Rgb, const std::vector<TColourTableRow>& Table, int Tolerance,
                    TRegionRaster& Raster, std::map<QString, int32_t>& Labels, std::vector<bool>& Found)
{
    const QImage rgb888 = Rgb.convertToFormat(QImage::Format_RGB888);
    const cv::Mat colours(rgb888.height(), rgb888.width(), CV_8UC3, const_cast<uchar*>(rgb888.constBits()),
                          static_cast<size_t>(rgb888.bytesPerLine()));
    cv::Mat mask = cv::Mat::zeros(colours.rows + 2, colours.cols + 2, CV_8UC1);
    const cv::Scalar range(Tolerance, Tolerance, Tolerance);
    for (std::size_t i = 0; i < Table.size(); ++i) {
        const TColourTableRow& row = Table[i];
        if (!row.At || !rgb888.rect().contains(*row.At)) continue;
        if (mask.at<uchar>(row.At->y() + 1, row.At->x() + 1) != 0) continue;
        cv::Rect filled;
        const int flags = 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (1 << 8);
        cv::floodFill(colours, mask, cv::Point(row.At->x(), row.At->y()), cv::Scalar(), &filled, range, range, flags);
        const int32_t label = LabelOf(row, Raster, Labels);
        int64_t taken = 0;
        for (int y = filled.y; y < filled.y + filled.height; ++y)
            for (int x = filled.x; x < filled.x + filled.width; ++x) {
                uchar& m = mask.at<uchar>(y + 1, x + 1);
                if (m != 1) continue;
                m = 2;
                int32_t& l = Raster.Labels[std::size_t(y) * Raster.Width + x];
                if (l == 0) l = label, ++taken;
            }
        Found[i] = taken > 0;
    }
}

// Drops the regions none of whose rows was found, numbering the rest again in their order.
void DropEmptyRegions(TRegionRaster& Raster, const std::vector<bool>& Present)
{
    std::vector<int32_t> renumbered(Raster.Regions.size() + 1, 0);
    std::vector<TMapRegion> kept;
    for (std::size_t l = 1; l < renumbered.size(); ++l)
        if (Present[l]) kept.push_back(Raster.Regions[l - 1]), renumbered[l] = int32_t(kept.size());
    if (kept.size() == Raster.Regions.size()) return;
    Raster.Regions = std::move(kept);
    for (int32_t& l : Raster.Labels) l = renumbered[std::size_t(l)];
}

void LabelFromTable(const QImage& Rgb, const std::vector<TColourTableRow>& Table, int Tolerance, TRegionRaster& Raster)
{
    // Regions are numbered in table order, which decides who wins an overlap.
    std::map<QString, int32_t> labels;
    for (const TColourTableRow& row : Table) LabelOf(row, Raster, labels);
    std::vector<bool> found(Table.size(), false), shadowed(Table.size(), false);
    // Colour rows first, so a point row's fill never runs over a region a colour names.
    std::vector<std::pair<QRgb, int32_t>> colours;
    for (const TColourTableRow& row : Table)
        if (row.Colour) colours.emplace_back(*row.Colour, labels[row.Name]);
    if (!colours.empty()) {
        // A colour taken by an earlier row of another name is not this row's.
        TColourLabeller labeller(colours, Tolerance);
        const std::vector<int64_t> counts = LabelByColour(Rgb, labeller, Raster, Raster.Regions.size());
        TColourLabeller nearest(colours, Tolerance);
        for (std::size_t i = 0; i < Table.size(); ++i) {
            if (!Table[i].Colour) continue;
            const int32_t own = labels[Table[i].Name], taker = nearest(*Table[i].Colour);
            found[i] = counts[std::size_t(own)] > 0 && taker == own;
            shadowed[i] = taker != own && counts[std::size_t(taker)] > 0;
        }
    }
    LabelPointRows(Rgb, Table, Tolerance, Raster, labels, found);
    std::vector<bool> present(Raster.Regions.size() + 1, false);
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (found[i]) present[std::size_t(labels[Table[i].Name])] = true;
        else Raster.Absent << AbsentText(Table[i], Rgb.size(), shadowed[i]);
    }
    DropEmptyRegions(Raster, present);
}

QRgb BorderColour(const QImage& Rgb)
{
    std::unordered_map<QRgb, int> counts;
    const int w = Rgb.width(), h = Rgb.height();
    auto count = [&](int x, int y) { ++counts[Rgb.pixel(x, y) & 0xFFFFFF]; };
    for (int x = 0; x < w; ++x) count(x, 0), count(x, h - 1);
    for (int y = 0; y < h; ++y) count(0, y), count(w - 1, y);
    // The most frequent; of equals, the lowest value, so the choice does not depend on hashing.
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
               return a.second != b.second ? a.second < b.second : a.first > b.first;
           })->first;
}

// Without a table: the picture's colours, most pixels first, each taking the colours within
// Tolerance of it that no earlier one took; those of MinArea pixels or more are regions.
void LabelByColours(const QImage& Rgb, int Tolerance, int MinArea, TRegionRaster& Raster)
{
    std::unordered_map<QRgb, int64_t> histogram;
    for (int y = 0; y < Raster.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(Rgb.constScanLine(y));
        // Counted a run of one colour at a time: flat maps have long runs.
        for (int x = 0, run = 0; x < Raster.Width; x = run) {
            for (run = x + 1; run < Raster.Width && line[run] == line[x];) ++run;
            histogram[line[x] & 0xFFFFFF] += run - x;
        }
    }
    std::vector<std::pair<QRgb, int64_t>> byCount(histogram.begin(), histogram.end());
    std::sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::vector<std::pair<QRgb, int64_t>> centres;
    for (const auto& counted : byCount) {
        const QRgb colour = counted.first;
        auto near = std::find_if(centres.begin(), centres.end(), [&](auto& c) { return ChannelDistance(c.first, colour) <= Tolerance; });
        if (near == centres.end()) centres.push_back(counted);
        else near->second += counted.second;
    }
    const QRgb border = BorderColour(Rgb);
    std::vector<std::pair<QRgb, int32_t>> colours;
    for (const auto& [colour, n] : centres) {
        if (n < MinArea || ChannelDistance(colour, border) <= Tolerance) continue;
        Raster.Regions.push_back({ColourName(colour), ColourName(colour), std::nullopt});
        colours.emplace_back(colour, int32_t(Raster.Regions.size()));
    }
    TColourLabeller labeller(colours, Tolerance);
    LabelByColour(Rgb, labeller, Raster, Raster.Regions.size());
}

// Pixels of no region within Width steps (8-connected) of a region join the nearest, a step at
// a time, preferring a side neighbour to a corner one: both sides of a frontier line meet in
// its middle. Each step looks only around the pixels the step before took.
void GiveLinesToNearest(TRegionRaster& Raster, int Width)
{
    const int w = Raster.Width, h = Raster.Height;
    static const int sides[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    auto nearest = [&](int x, int y) {
        for (const auto& d : sides)
            if (const int32_t label = Raster.At(x + d[0], y + d[1]); label != 0) return label;
        return 0;
    };
    std::vector<std::pair<std::size_t, int32_t>> taken;
    const int32_t* labels = Raster.Labels.data();
    for (int y = 0; y < h; ++y) {
        const int32_t* row = labels + std::size_t(y) * w;
        const int32_t* up = y > 0 ? row - w : nullptr;
        const int32_t* down = y + 1 < h ? row + w : nullptr;
        for (int x = 0; x < w; ++x) {
            if (row[x] != 0) continue;
            // Most pixels of no region lie in open sea: all eight neighbours none, told at once.
            if (x > 0 && x + 1 < w && up && down &&
                (up[x - 1] | up[x] | up[x + 1] | row[x - 1] | row[x + 1] | down[x - 1] | down[x] | down[x + 1]) == 0)
                continue;
            if (const int32_t label = nearest(x, y)) taken.emplace_back(std::size_t(y) * w + x, label);
        }
    }
    std::vector<std::size_t> candidates;
    for (int step = 0; step < Width && !taken.empty(); ++step) {
        for (const auto& [i, label] : taken) Raster.Labels[i] = label;
        if (step + 1 == Width) break;
        candidates.clear();
        for (const auto& [i, label] : taken) {
            const int x = int(i % w), y = int(i / w);
            for (const auto& d : sides) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && Raster.Labels[std::size_t(ny) * w + nx] == 0)
                    candidates.push_back(std::size_t(ny) * w + nx);
            }
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        taken.clear();
        for (const std::size_t i : candidates)
            if (const int32_t label = nearest(int(i % w), int(i / w))) taken.emplace_back(i, label);
    }
}

}  // namespace

TRegionRaster MakeRegionRaster(const QImage& Picture, const std::vector<TColourTableRow>* Table,
                               const TMapTraceOptions& Options)
{
    TRegionRaster raster;
    if (Picture.isNull()) return raster;
    const QImage rgb = Picture.format() == QImage::Format_RGB32 || Picture.format() == QImage::Format_ARGB32
                           ? Picture
                           : Picture.convertToFormat(QImage::Format_RGB32);
    raster.Width = rgb.width();
    raster.Height = rgb.height();
    raster.Labels.assign(std::size_t(raster.Width) * raster.Height, 0);
    const int tolerance = std::clamp(Options.Tolerance, 0, 255);
    if (Table) LabelFromTable(rgb, *Table, tolerance, raster);
    else LabelByColours(rgb, tolerance, Options.MinArea, raster);
    if (!raster.Regions.empty()) GiveLinesToNearest(raster, std::clamp(Options.LineWidth, 0, 64));
    return raster;
}
