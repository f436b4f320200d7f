#include "CustomControl.h"

#include "ExceptionHandler.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace {

// Beyond this many rectangles the drawn area is kept as its bounding rectangle, so that
// scattered drawing (pixel by pixel, say) stays cheap to record.
constexpr std::size_t MaxDrawnRects = 64;

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TControl(AOwner),
      FSurface(0, 0, QImage::Format_ARGB32_Premultiplied),
      FCanvas(std::make_unique<TCanvas>(&FSurface))
{
    // Drawing outside Paint shows at once, just where it drew; inside Paint the copy to the
    // screen follows anyway.
    FCanvas->OnAreaChange = [this](const QRect& Area) {
        NoteDrawn(Area);
        if (!FPainting) update(Area);
    };
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::NoteDrawn(const QRect& Area)
{
    if (Area.isEmpty()) return;
    // The common case: a hot spot drawn again, most likely one drawn lately.
    for (auto r = FDrawnRects.rbegin(); r != FDrawnRects.rend(); ++r)
        if (Overlap(Area, *r) == Area) return;
    if (FDrawnRects.size() < MaxDrawnRects) {
        FDrawnRects.push_back(Area);
        return;
    }
    QRect all = Area;
    for (const QRect& r : FDrawnRects) all |= r;
    FDrawnRects.assign(1, all);
}

QRegion TCustomControl::DrawnArea() const
{
    QRegion area;
    for (const QRect& r : FDrawnRects) area += r;
    return area;
}

void TCustomControl::Invalidate()
{
    FPaintPending = true;
    update();
}

void TCustomControl::Repaint()
{
    RunPaint();
    repaint();
}

void TCustomControl::Update()
{
    if (!FPaintPending) return;
    RunPaint();
    update();
}

QImage::Format TCustomControl::SurfaceFormat() const
{
    return ControlStyle() & csOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

void TCustomControl::MatchSurfaceFormat()
{
    if (FSurface.format() != SurfaceFormat()) FSurface.convertTo(SurfaceFormat());
}

void TCustomControl::SizeChanged()
{
    // Device pixels: on a HiDPI screen the surface has the screen's pixel ratio, and Canvas
    // draws on it in control coordinates.
    const qreal ratio = devicePixelRatioF();
    QImage grown(qCeil(std::max(Width(), 0) * ratio), qCeil(std::max(Height(), 0) * ratio), SurfaceFormat());
    grown.setDevicePixelRatio(ratio);
    grown.fill(Qt::transparent);
    FSurface.swap(grown);
    FDrawnRects.assign(1, ClientRect());
    FPaintPending = true;
}

void TCustomControl::RunPaint()
{
    if (FPainting) return;  // a Repaint asked from inside Paint (an OnPaint handler, say)
    FPainting = true;
    FPaintPending = false;
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{FPainting};
    if (FSurface.devicePixelRatio() != devicePixelRatioF()) SizeChanged();  // moved to another screen
    FPaintPending = false;
    MatchSurfaceFormat();
    if (!(ControlStyle() & csOpaque)) {
        FSurface.fill(Qt::transparent);
        FDrawnRects.assign(1, ClientRect());
    }
    Paint();
}

void TCustomControl::paintEvent(QPaintEvent* Event)
{
    if (FSurface.devicePixelRatio() != devicePixelRatioF()) FPaintPending = true;
    if (FPaintPending) {
        // An exception must not cross Qt's event loop; the surface keeps what was drawn, and
        // the error is reported once this paint is over (no modal box in the middle of it).
        try {
            RunPaint();
        } catch (...) {
            HandleExceptionLater(std::current_exception());
        }
    }
    MatchSurfaceFormat();
    // One copy per rectangle: an opaque surface is in the backing store's format, which Qt
    // copies row by row; a transparent one blends over what the parent painted beneath.
    QPainter painter(this);
    const qreal ratio = FSurface.devicePixelRatio();
    for (const QRect& r : Event->region())
        painter.drawImage(r, FSurface, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void TCustomControl::showEvent(QShowEvent* Event)
{
    FPaintPending = true;
    TControl::showEvent(Event);
}
