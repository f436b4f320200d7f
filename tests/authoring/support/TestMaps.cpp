/*
 * Paints synthetic maps together with the right answer for each pixel, and grades a trace against
 * that answer. DrawTestMap fills a grid of region numbers, lays islands, enclave and lake over it
 * in that order, and only then derives lines, colours and Truth, so whatever changes the grid must
 * come before the line pass. ScoreTrace puts the traced regions into a fresh control and asks it
 * pixel by pixel. The two are joined by the row names in Table.
 */
#include "TestMaps.h"

#include <vistrel/control/Vistrel.h>

#include <QColor>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

struct TSeed {
    double X, Y;
};

// Region by a warped nearest-seed rule: borders that wander like frontiers, not straight lines.
int NearestSeed(const std::vector<TSeed>& Seeds, double X, double Y)
{
    // Each axis shifts by at most 9 px (6 + 3), and only the point asked about moves, so a seed's
    // own pixel can fall to another seed.
    const double wx = X + 6 * std::sin(Y / 9.0) + 3 * std::sin(Y / 3.7 + X / 11.0);
    const double wy = Y + 6 * std::sin(X / 8.0) + 3 * std::cos(X / 4.3);
    int best = 0;
    double bestD = 1e18;
    for (std::size_t i = 0; i < Seeds.size(); ++i) {
        const double d = std::hypot(wx - Seeds[i].X, wy - Seeds[i].Y);
        if (d < bestD) bestD = d, best = int(i);
    }
    return best;
}

// Pastel fills far apart in each of red, green and blue, as political maps use them.
QRgb RegionColour(int Index)
{
    static const QRgb palette[] = {qRgb(230, 150, 150), qRgb(150, 220, 150), qRgb(240, 230, 120), qRgb(190, 150, 240),
                                   qRgb(250, 180, 90),  qRgb(120, 220, 230), qRgb(230, 120, 220), qRgb(170, 120, 70),
                                   qRgb(150, 160, 80),  qRgb(240, 240, 240), qRgb(110, 120, 180), qRgb(90, 170, 110)};
    // The colours wrap after twelve, so region 12 looks the same as region 0.
    return palette[Index % 12];
}

const QRgb Sea = qRgb(40, 90, 200);
const QRgb LakeColour = qRgb(120, 180, 250);
const QRgb LineColour = qRgb(20, 20, 20);

bool InEllipse(double X, double Y, double Cx, double Cy, double Rx, double Ry)
{
    const double dx = (X - Cx) / Rx, dy = (Y - Cy) / Ry;
    return dx * dx + dy * dy <= 1;
}

}  // namespace

TTestMap DrawTestMap(const TTestMapLayout& L)
{
    std::mt19937 random(L.Seed);
    std::uniform_real_distribution<double> ux(L.Width * 0.2, L.Width * 0.8), uy(L.Height * 0.2, L.Height * 0.8);
    std::vector<TSeed> seeds(std::size_t(L.Regions));
    // Braced initialisers run left to right, so x is always drawn before y and the points do not
    // depend on the compiler's argument order.
    for (TSeed& s : seeds) s = {ux(random), uy(random)};
    const std::size_t n = std::size_t(L.Width) * L.Height;
    std::vector<int> land(n, -1);
    const double cx = L.Width / 2.0, cy = L.Height / 2.0;
    for (int y = 0; y < L.Height; ++y)
        for (int x = 0; x < L.Width; ++x) {
            // Gives the coast five lobes: the radii swell and shrink by up to 8% five times round
            // the centre.
            const double wob = 1 + 0.08 * std::sin(std::atan2(y - cy, x - cx) * 5);
            const bool onLand = L.TouchesEdge || InEllipse(x, y, cx, cy, L.Width * 0.42 * wob, L.Height * 0.4 * wob);
            if (onLand) land[std::size_t(y) * L.Width + x] = NearestSeed(seeds, x, y);
        }
    auto at = [&](int x, int y) -> int& { return land[std::size_t(y) * L.Width + x]; };
    if (L.Islands) {
        // A few islands of regions 0 and 1 off the coast, one of a single pixel and one of two.
        const struct { double X, Y, R; int Region; } islands[] = {
            {0.05, 0.08, 4, 0}, {0.93, 0.1, 3, 1}, {0.06, 0.9, 5, 1}, {0.95, 0.92, 2.5, 0}};
        for (const auto& i : islands)
            for (int y = 0; y < L.Height; ++y)
                for (int x = 0; x < L.Width; ++x)
                    if (InEllipse(x, y, i.X * L.Width, i.Y * L.Height, i.R, i.R)) at(x, y) = i.Region;
        at(int(L.Width * 0.5), 2) = 0;
        at(int(L.Width * 0.3), L.Height - 3) = 1, at(int(L.Width * 0.3) + 1, L.Height - 3) = 1;
    }
    int regions = L.Regions;
    if (L.Enclave) {
        // Read from the grid rather than taken to be 0, since the warp may have given this pixel
        // to another region. The enclave takes the next free number, 6 in a map of 6 regions, and
        // the count grows so that it gets a table row.
        const int inside = at(int(seeds[0].X), int(seeds[0].Y));
        for (int y = 0; y < L.Height; ++y)
            for (int x = 0; x < L.Width; ++x)
                if (at(x, y) == inside && InEllipse(x, y, seeds[0].X, seeds[0].Y, 7, 5)) at(x, y) = regions;
        ++regions;
    }
    // A separate mask, so the grid keeps the region under the lake; area() looks at the mask
    // first.
    std::vector<bool> lake(n, false);
    if (L.Lake)
        for (int y = 0; y < L.Height; ++y)
            for (int x = 0; x < L.Width; ++x)
                if (InEllipse(x, y, seeds[1].X, seeds[1].Y, 6, 9) && at(x, y) >= 0) lake[std::size_t(y) * L.Width + x] = true;

    TTestMap map;
    map.Picture = QImage(L.Width, L.Height, QImage::Format_RGB32);
    map.Truth.assign(n, -1);
    map.Line.assign(n, false);
    // A line pixel: within LineWidth / 2 (rounded up one side) of a change of area.
    auto area = [&](int x, int y) {
        // Outside the picture has its own code, which the line test ignores; otherwise land
        // touching the edge would get a line along it.
        if (x < 0 || y < 0 || x >= L.Width || y >= L.Height) return -3;
        const std::size_t i = std::size_t(y) * L.Width + x;
        return lake[i] ? -2 : land[i];
    };
    const int lo = -(L.LineWidth / 2), hi = (L.LineWidth - 1) / 2;
    for (int y = 0; y < L.Height; ++y)
        for (int x = 0; x < L.Width; ++x) {
            const std::size_t i = std::size_t(y) * L.Width + x;
            bool line = false;
            for (int dy = lo; dy <= hi + 1 && L.LineWidth > 0 && !line; ++dy)
                for (int dx = lo; dx <= hi + 1 && !line; ++dx) {
                    const int a = area(x + dx, y + dy), b = area(x + dx - 1, y + dy), c = area(x + dx, y + dy - 1);
                    // Neighbours are compared only when both lie in the window from lo to hi + 1,
                    // which holds LineWidth steps. With LineWidth 2 (lo -1, hi 0), a straight
                    // border between columns 9 and 10 marks both: column 10 at dx 0 and column 9
                    // at dx 1.
                    line = (dx > lo && a != b && a != -3 && b != -3) || (dy > lo && a != c && a != -3 && c != -3);
                }
            const int a = area(x, y);
            QRgb colour = a >= 0 ? RegionColour(a) : a == -2 ? LakeColour : Sea;
            // A line hides the region under it, so Truth stays -1 there and the pixel is scored as
            // line, not as region.
            if (line) colour = LineColour, map.Line[i] = true;
            else if (a >= 0) map.Truth[i] = a;
            map.Picture.setPixel(x, y, colour);
        }
    for (int r = 0; r < regions; ++r) {
        TColourTableRow row;
        row.Name = QStringLiteral("Region %1").arg(r);
        // qRgb sets the alpha byte to 255; the mask drops it, so region 0 is listed as 0xE69696.
        row.Colour = RegionColour(r) & 0xFFFFFF;
        row.Line = r + 2;
        map.Table.push_back(row);
    }
    return map;
}

TMapScore ScoreTrace(const TTestMap& Drawn, const TTracedMap& Map)
{
    const int w = Drawn.Picture.width(), h = Drawn.Picture.height();
    TVistrel control(nullptr);
    control.SetBounds(0, 0, w, h);
    AddTracedRegions(control, Map);
    std::map<QString, int> rowOf;
    for (std::size_t r = 0; r < Drawn.Table.size(); ++r) rowOf[Drawn.Table[r].Name] = int(r);
    std::vector<int> spotRow;
    // Indexed by hot spot number, which relies on the control starting empty and getting one spot
    // per traced region in the same order. A name not in the table becomes -1, the same as no
    // answer.
    for (const TTracedRegion& t : Map.Regions) spotRow.push_back(rowOf.count(t.Region.Name) ? rowOf[t.Region.Name] : -1);

    TMapScore score;
    score.Spots = int(Map.Regions.size());
    std::vector<int64_t> own(Drawn.Table.size(), 0), total(Drawn.Table.size(), 0);
    int64_t regionPixels = 0, ownPixels = 0, otherPixels = 0, farSea = 0, lines = 0, linesAnswered = 0;
    auto truth = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? -1 : Drawn.Truth[std::size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int spot = control.HotSpotAt(x, y);
            const int answer = spot >= 0 ? spotRow[std::size_t(spot)] : -1;
            const int t = truth(x, y);
            std::vector<int> near;  // the regions within 2 px
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (const int n = truth(x + dx, y + dy); n >= 0 && std::find(near.begin(), near.end(), n) == near.end()) near.push_back(n);
            if (t >= 0) {
                ++regionPixels, ++total[std::size_t(t)];
                // An answer of -1 counts as neither own nor other, so the two shares can add up to
                // less than 1.
                if (answer == t) ++ownPixels, ++own[std::size_t(t)];
                else if (answer >= 0) ++otherPixels;
            } else if (Drawn.Line[std::size_t(y) * w + x] && near.size() >= 2) {
                // Two regions must be near, which leaves out coast lines with one region beside
                // them.
                ++lines;
                if (std::find(near.begin(), near.end(), answer) != near.end()) ++linesAnswered;
            } else if (!Drawn.Line[std::size_t(y) * w + x] && near.empty() && answer >= 0) {
                // Lake pixels have Truth -1 as well, so a lake's inside more than 2 px from any
                // region pixel counts here too.
                ++farSea;
            }
        }
    score.Own = regionPixels ? double(ownPixels) / regionPixels : 1;
    score.Other = regionPixels ? double(otherPixels) / regionPixels : 0;
    score.FarSea = regionPixels ? double(farSea) / regionPixels : 0;
    score.Lines = lines ? double(linesAnswered) / lines : 1;
    // Rows under 100 pixels are passed over, because a few border pixels would swing their share;
    // if none is large enough, WorstOwn keeps its starting 1.
    for (std::size_t r = 0; r < total.size(); ++r)
        if (total[r] >= 100) score.WorstOwn = std::min(score.WorstOwn, double(own[r]) / total[r]);
    return score;
}
