#pragma once
// Helpers shared by the control's tests: pictures of known colours, hot spots, surface reads.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/control/Vistrel.h>

#include <QImage>
#include <memory>

namespace vt {

/** A W x H picture filled with Fill (24-bit). */
inline std::unique_ptr<TPicture> SolidPicture(int W, int H, TColor Fill)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    bitmap.Canvas().Brush().SetColor(Fill);
    bitmap.Canvas().Brush().SetStyle(bsSolid);
    bitmap.Canvas().FillRect(QRect(0, 0, W, H));
    auto picture = std::make_unique<TPicture>();
    picture->Assign(&bitmap);
    return picture;
}

/** A W x H picture whose every pixel differs from its neighbours (24-bit), so a pixel put
    back from the wrong place shows. */
inline std::unique_ptr<TPicture> GradedPicture(int W, int H)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            bitmap.Canvas().SetPixel(x, y, FromQColor(QColor((x * 5) & 255, (y * 3) & 255, ((x + y) * 2) & 255)));
    auto picture = std::make_unique<TPicture>();
    picture->Assign(&bitmap);
    return picture;
}

/** Adds a clipped rectangle hot spot covering (L, T)-(R, B), its state pictures built from
    the control's picture. */
inline THotSpot* AddRect(TVistrel& C, int L, int T, int R, int B)
{
    THotSpot* s = C.HotSpots()->Add();
    s->SetBounds(L, T, R, B);
    s->SetClickColor(clGray);
    s->SetHoverColor(clYellow);
    s->SetSelectedColor(clRed);
    s->SetBlinkColor(clWhite);
    s->SetClipped(true);
    s->BindBackground();  // as the first hit test would
    return s;
}

/** Adds a clipped ellipse hot spot inscribed in (L, T)-(R, B). */
inline THotSpot* AddEllipse(TVistrel& C, int L, int T, int R, int B)
{
    THotSpot* s = C.HotSpots()->Add();
    s->SetShapeType(stEllipse);
    s->SetBounds(L, T, R, B);
    s->SetClipped(true);
    s->BindBackground();
    return s;
}

/** The colour the control shows at (X, Y), as a TColor (alpha dropped). */
inline TColor At(const TVistrel& C, int X, int Y)
{
    return FromQColor(QColor(C.Surface().pixel(X, Y)));
}

/** Alpha of the surface at (X, Y): 0 where the control leaves the parent showing. */
inline int AlphaAt(const TVistrel& C, int X, int Y)
{
    return qAlpha(C.Surface().pixel(X, Y));
}

}  // namespace vt
