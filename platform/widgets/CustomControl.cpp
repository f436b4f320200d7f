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

TCanvas& TCustomControl::Canvas()
{
    FitSurface();
    return *FCanvas;
}

const QImage& TCustomControl::Surface() const
{
    FitSurface();
    return FSurface;
}

QRect TCustomControl::SurfaceRect() const
{
    FitSurface();
    return FSurfaceRect;
}

QRect TCustomControl::ExposableRect() const
{
    // Whatever is shown or scrolled, nothing of the control outside an ancestor can be seen.
    QRect area = ClientRect();
    QPoint offset;  // the ancestor's origin in control coordinates
    const QWidget* child = this;
    for (const QWidget* up = parentWidget(); up && !area.isEmpty() && !child->isWindow();
         child = up, up = up->parentWidget()) {
        offset -= child->pos();
        area &= up->rect().translated(offset);
    }
    return area;
}

bool TCustomControl::SurfaceFits() const
{
    return FSurfaceMade && FSurface.devicePixelRatio() == devicePixelRatioF() && FSurfaceRect == ExposableRect();
}

void TCustomControl::FitSurface() const
{
    if (SurfaceFits()) return;
    // Device pixels: on a HiDPI screen the surface has the screen's pixel ratio, and Canvas
    // draws on it in control coordinates.
    const qreal ratio = devicePixelRatioF();
    const QRect area = ExposableRect();
    FSurface = QImage();  // before the new one is made: the two never take memory together
    FSurface = QImage(qCeil(area.width() * ratio), qCeil(area.height() * ratio), SurfaceFormat());
    FSurface.setDevicePixelRatio(ratio);
    FSurface.fill(Qt::transparent);
    FSurfaceRect = area;
    FSurfaceMade = true;
    FCanvas->SetOrigin(area.topLeft());
    FDrawnRects.assign(1, area);
    FPaintPending = true;
}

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
    // Half-read properties are not worth a paint: Loaded comes once they are all in.
    if (ComponentState() & csLoading) return Invalidate();
    RunPaint();
    repaint();
}

void TCustomControl::Update()
{
    if (!FPaintPending && SurfaceFits()) return;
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
    // The old surface goes now; the new one is made when it is next drawn on or shown.
    FSurface = QImage();
    FSurfaceMade = false;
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
    FitSurface();  // moved to another screen, resized, scrolled
    FPaintPending = false;
    MatchSurfaceFormat();
    if (!(ControlStyle() & csOpaque)) {
        FSurface.fill(Qt::transparent);
        FDrawnRects.assign(1, FSurfaceRect);
    }
    Paint();
}

void TCustomControl::paintEvent(QPaintEvent* Event)
{
    if (!SurfaceFits()) FPaintPending = true;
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
    // copies row by row; a transparent one blends over what the parent painted beneath. Each
    // copy is clipped to its own rectangle: under the paint's region of several rectangles Qt
    // leaves its row copy for a blend by spans, which for a tall area it hands to its thread
    // pool (waking threads costs more than the copy).
    QPainter painter(this);
    const qreal ratio = FSurface.devicePixelRatio();
    for (const QRect& r : Event->region() & FSurfaceRect) {
        painter.setClipRect(r);
        painter.drawImage(r, FSurface, QRectF(QPointF(r.topLeft() - FSurfaceRect.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }
}

void TCustomControl::showEvent(QShowEvent* Event)
{
    FPaintPending = true;
    TControl::showEvent(Event);
}
