#include "ScreenProbe.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace screen {

bool ShowExposed(QWidget& Window)
{
    Window.show();
    return ProcessUntil([&] { return Window.windowHandle() && Window.windowHandle()->isExposed(); })
        && ProcessUntil([&] { return BackingImage(Window) != nullptr; });
}

const QImage* BackingImage(QWidget& W)
{
    QBackingStore* store = W.window()->backingStore();
    if (!store || !store->paintDevice()) return nullptr;
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    return image && !image->isNull() ? image : nullptr;
}

QRgb BackingPixel(QWidget& W, QPoint P)
{
    const QImage* image = BackingImage(W);
    const QPoint at = W.mapTo(W.window(), P);
    return image && image->valid(at) ? image->pixel(at) : 0;
}

QImage BackingArea(QWidget& W)
{
    const QImage* image = BackingImage(W);
    if (!image) return {};
    return image->copy(QRect(W.mapTo(W.window(), QPoint(0, 0)), W.size()));
}

bool ProcessUntil(const std::function<bool()>& Done)
{
    for (int round = 0; round < 100000; ++round) {
        if (Done()) return true;
        QCoreApplication::processEvents();
    }
    return Done();
}

void SendMove(QWidget& W, QPoint P)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&W, &move);
}

}  // namespace screen
