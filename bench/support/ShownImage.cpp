/*
 * Switches a child widget between two images of equal size and waits until the backing store shows
 * the new one. The current index selects both what is painted and the colour waited for.
 */
#include "ShownImage.h"

#include "ScreenProbe.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

class TImageWidget : public QWidget {
public:
    TImageWidget(QWidget* Parent, const QImage& First, const QImage& Second)
        : QWidget(Parent), Images{First, Second}
    {
        // Qt then skips erasing the background, so the paint event must cover its whole region
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage Images[2];
    int Current = 0;

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        QPainter painter(this);
        // Clipped to each rectangle, as the control copies: Qt's plain row copy.
        for (const QRect& r : Event->region()) {
            painter.setClipRect(r);
            painter.drawImage(r, Images[Current], r);
        }
    }
};

}  // namespace

TShownImage::TShownImage(const QImage& First, const QImage& Second)
{
    Window.resize(First.size());
    Widget = new TImageWidget(&Window, First, Second);
    Widget->setGeometry(First.rect());
    screen::ShowExposed(Window);
}

bool TShownImage::SwitchAndShow(const QRegion& Area, QPoint Probe, bool Later)
{
    auto& widget = static_cast<TImageWidget&>(*Widget);
    widget.Current = 1 - widget.Current;
    const QRegion area = Area.isEmpty() ? QRegion(widget.rect()) : Area;
    if (Later) widget.update(area);
    else widget.repaint(area);
    // Probe should lie inside the repainted area where the two images differ; if they agree there,
    // the wait ends without proving a repaint.
    const QRgb wanted = widget.Images[widget.Current].pixel(Probe);
    return screen::ProcessUntil([&] { return screen::BackingPixel(widget, Probe) == wanted; });
}
