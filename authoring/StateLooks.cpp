/*
 * Finds the pixels each hot spot's look covers and packs the looks onto as few sheets as first fit
 * gives. GatherStateLooks draws a look onto two surfaces with different fills, and CoveredPixels
 * keeps the pixels that agree. TSheetSpace then picks a sheet, CopyCovered copies the pixels there
 * at the same position, and the rings are traced from the same mask. Both surfaces serve every hot
 * spot in turn, so they must be back to their fills before the next one is drawn.
 */
#include "StateLooks.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/graphics/Canvas.h>

namespace {

// Two fills no look can be alike on: a pixel drawn over both comes out the same.
constexpr QRgb FillA = 0xff010203u, FillB = 0xfffefdfcu;

// LookKinds draws nothing, so the surfaces keep their different fills and no pixel counts as
// covered.
void DrawLook(TVistrel& Control, int Index, THotSpot::TLookKind Kind, QImage& Surface)
{
    TCanvas canvas(&Surface);
    switch (Kind) {
    case THotSpot::lkHover: Control.DrawHoverState(Index, &canvas); break;
    case THotSpot::lkClick: Control.DrawClickState(Index, &canvas); break;
    case THotSpot::lkSelect: Control.DrawSelectedState(Index, &canvas); break;
    case THotSpot::lkBlink: Control.DrawBlinkState(Index, &canvas); break;
    case THotSpot::LookKinds: break;
    }
}

// The pixels of Area the look covers.
TPixelMask CoveredPixels(const QImage& A, const QImage& B, const QRect& Area)
{
    // Partly transparent pixels are left out: a channel of 200 at half strength gives about 100
    // over FillA's red of 1 but 227 over FillB's 254.
    TPixelMask mask(Area);
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (a[x] == b[x]) mask.Set(x, y);
    }
    return mask;
}

// Sheets start transparent, so alpha is forced to opaque. Pixels outside the mask are left alone,
// as they may belong to another look on the sheet.
void CopyCovered(const QImage& Surface, const TPixelMask& Covered, QImage& Sheet)
{
    const QRect& r = Covered.Area;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(Surface.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(Sheet.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (Covered.Contains(x, y)) to[x] = from[x] | 0xff000000u;
    }
}

void FillArea(QImage& Surface, const QRect& Area, QRgb Fill)
{
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(Surface.scanLine(y));
        // QRect's right() is the last column inside, hence the + 1: left 10 and width 5 give right
        // 14 and an end of 15.
        std::fill(row + Area.left(), row + Area.right() + 1, Fill);
    }
}

// Which pixels of each sheet hold a look already.
class TSheetSpace {
public:
    explicit TSheetSpace(QSize Size) : FSize(Size) {}
    // Sheets must start empty and grow only here, so that its indexes match FTaken's. If looks 0
    // and 1 overlap and look 2 touches neither, they go to sheets 0, 1 and 0. A new sheet has
    // nothing taken, so the loop ends there at the latest.
    int Place(const TPixelMask& Covered, std::vector<QImage>& Sheets)
    {
        for (std::size_t s = 0;; ++s) {
            if (s == FTaken.size()) {
                FTaken.emplace_back(static_cast<std::size_t>(FSize.width()) * FSize.height(), 0);
                QImage sheet(FSize, QImage::Format_ARGB32);
                sheet.fill(Qt::transparent);
                Sheets.push_back(sheet);
            }
            if (Fits(FTaken[s], Covered)) {
                Take(FTaken[s], Covered);
                return int(s);
            }
        }
    }

private:
    // Visitor returns false to stop the walk. Covered must lie within FSize, or the index would
    // leave the sheet or land in another row.
    template <class Visit>
    void ForEach(const TPixelMask& Covered, const Visit& Visitor) const
    {
        const QRect& r = Covered.Area;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Covered.Contains(x, y) && !Visitor(static_cast<std::size_t>(y) * FSize.width() + x)) return;
    }
    bool Fits(const std::vector<uint8_t>& Taken, const TPixelMask& Covered) const
    {
        bool free = true;
        // An assignment, not a comparison: free keeps the last answer, and the first taken pixel
        // ends the walk.
        ForEach(Covered, [&](std::size_t i) { return free = Taken[i] == 0; });
        return free;
    }
    void Take(std::vector<uint8_t>& Taken, const TPixelMask& Covered) const
    {
        // The assignment yields 1, which counts as true, so the walk reaches every covered pixel.
        ForEach(Covered, [&](std::size_t i) { return Taken[i] = 1; });
    }
    QSize FSize;
    std::vector<std::vector<uint8_t>> FTaken;
};

}  // namespace

TStateLooks GatherStateLooks(TVistrel& Control, THotSpot::TLookKind Kind)
{
    TStateLooks result;
    const QSize size(std::max(0, Control.Width()), std::max(0, Control.Height()));
    const int count = Control.HotSpots()->Count();
    // Sized before the early return, so callers can index Looks by hot spot even when the control
    // has no area.
    result.Looks.resize(static_cast<std::size_t>(count));
    if (size.isEmpty()) return result;
    QImage a(size, QImage::Format_RGB32), b(size, QImage::Format_RGB32);
    a.fill(FillA);
    b.fill(FillB);
    TSheetSpace space(size);
    const QRect client(QPoint(0, 0), size);
    for (int i = 0; i < count; ++i) {
        THotSpot& spot = *Control.HotSpots()->Items(i);
        DrawLook(Control, i, Kind, a);
        DrawLook(Control, i, Kind, b);
        // The control puts a look's picture at the top left of the hot spot's extents.
        const QRect area = QRect(spot.ExtentsBox().topLeft(), spot.DrawnLook(Kind).Image().size()) & client;
        // area already holds the picture's size by value, so nothing below needs the drawn look
        // again.
        spot.LetGoOfDrawnLooks();
        if (area.isEmpty()) continue;
        const TPixelMask covered = CoveredPixels(a, b, area);
        if (!covered.Empty()) {
            const int sheet = space.Place(covered, result.Sheets);
            // Either surface would do, since covered pixels are equal in both.
            CopyCovered(a, covered, result.Sheets[static_cast<std::size_t>(sheet)]);
            result.Looks[static_cast<std::size_t>(i)] = TPlacedLook{sheet, TracePixelRings(covered)};
        }
        // Without this, the look's pixels would still agree in both surfaces and count as covered
        // for a later hot spot that overlaps it. It also runs when nothing was covered, as partly
        // transparent drawing may have changed the fills.
        FillArea(a, area, FillA);
        FillArea(b, area, FillB);
    }
    return result;
}
