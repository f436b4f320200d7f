/*
 * Builds a control directly from a benchmark map and compares what it draws with the map's
 * picture, pixel by pixel. The constructor adds one hot spot per outline, in the map's order, then
 * sets the picture and shows the window or paints the control hidden. Check works in both cases,
 * while MoveAndShow waits on backing store pixels and so needs the window shown.
 */
#include "ShownVistrel.h"

#include "ScreenProbe.h"

TShownVistrel::TShownVistrel(const TBenchMap& Map, bool Show)
{
    const QSize size = Map.Picture.size();
    Window.resize(size);
    Control = new TVistrel(nullptr);
    Control->SetParent(&Window);
    Control->SetTransparent(false);
    Control->SetBounds(0, 0, size.width(), size.height());
    for (const TPoints& outline : Map.Outlines) {
        THotSpot* s = Control->HotSpots()->Add();
        s->SetShapeType(stPolygon);
        s->SetPoints(outline);
        s->SetClipped(true);
    }
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(Map.Picture.constScanLine(y), Map.Picture.bytesPerLine(),
                    bitmap.MutableImage()->scanLine(y));
    bitmap.Modified();
    TPicture picture;
    picture.Assign(&bitmap);
    Control->SetPicture(&picture);
    // A hidden window gets no paint events, so the control is repainted directly; Check compares
    // its Surface in either case.
    if (Show) screen::ShowExposed(Window);
    else Control->Repaint();
}

bool TShownVistrel::Check(const TBenchMap& Map, const char** Why)
{
    // May be null for a hidden window, which is accepted: the store matters only when shown is
    // true.
    const QImage* store = screen::BackingImage(Window);
    const TGraphic* graphic = Control->Picture()->Graphic();
    const bool shown = Window.isVisible();
    // Images of different formats compare unequal, so both captures are converted to RGB32 first,
    // and Map.Picture must itself be RGB32 to match.
    if (shown && !store) *Why = "the window has no backing store";
    else if (!graphic || graphic->Image().size() != Map.Picture.size()) *Why = "the picture is not the map's size";
    else if (Control->HotSpots()->Count() != int(Map.Outlines.size())) *Why = "hot spots missing";
    else if (Control->Surface().convertToFormat(QImage::Format_RGB32) != Map.Picture)
        *Why = "the surface does not show the picture";
    else if (shown && screen::BackingArea(*Control).convertToFormat(QImage::Format_RGB32) != Map.Picture)
        *Why = "the backing store does not show the picture";
    else return true;
    return false;
}

bool TShownVistrel::MoveAndShow(const TBenchMap& Map, int From, int To)
{
    const QPoint to = Map.Inside(To), from = Map.Inside(From);
    // Where the new look covers the old hot spot's point, only the new look shows the move.
    const bool fromUnder = Map.Covers(To, Map.Inside(From));
    // The plain look is taken from the map's picture, not the screen, so a hover look left over
    // from an earlier move cannot pass for it.
    const QRgb fromPlain = Map.Picture.pixel(from);
    screen::MoveThroughWindow(*Control, to);
    // Both pixels must be right in the same pass: yellow at To's point and, unless To's look
    // covers it, the picture's own colour at From's point.
    return screen::ProcessUntil([&] {
        return screen::BackingPixel(*Control, to) == qRgb(255, 255, 0)
            && (fromUnder || screen::BackingPixel(*Control, from) == fromPlain);
    });
}
