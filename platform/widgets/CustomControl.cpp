#include "CustomControl.h"

#include "ExceptionHandler.h"

#include <QPaintEvent>
#include <QPainter>

TCustomControl::TCustomControl(TComponent* AOwner)
    : TControl(AOwner),
      FSurface(0, 0, QImage::Format_ARGB32_Premultiplied),
      FCanvas(std::make_unique<TCanvas>(&FSurface))
{
    // Drawing outside Paint shows at once; inside Paint the copy to the screen follows anyway.
    FCanvas->OnChange = [this] {
        if (!FPainting) update();
    };
}

TCustomControl::~TCustomControl() = default;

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

void TCustomControl::SizeChanged()
{
    QImage grown(std::max(Width(), 0), std::max(Height(), 0), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    FSurface.swap(grown);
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
    if (!(ControlStyle() & csOpaque)) FSurface.fill(Qt::transparent);
    Paint();
}

void TCustomControl::paintEvent(QPaintEvent* Event)
{
    if (FPaintPending) {
        // An exception must not cross Qt's event loop; the surface keeps what was drawn, and
        // the error is reported once this paint is over (no modal box in the middle of it).
        try {
            RunPaint();
        } catch (...) {
            HandleExceptionLater(std::current_exception());
        }
    }
    QPainter painter(this);
    if (ControlStyle() & csOpaque) painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(Event->rect(), FSurface, Event->rect());
}

void TCustomControl::showEvent(QShowEvent* Event)
{
    FPaintPending = true;
    TControl::showEvent(Event);
}
