/*
 * Sends pointer input to widgets and reads back what their window has painted, so that a caller
 * can act and then wait for the pixels. The waits all run through ProcessUntil, which alternates a
 * test with a pass of the event loop. A backing store belongs to the top-level window, so widget
 * points are mapped to that window before a pixel is read. The input helpers do not wait for a
 * repaint; the caller polls for it.
 */
#include "ScreenProbe.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace screen {

bool ShowExposed(QWidget& Window)
{
    Window.show();
    // Exposure can come before the first paint, hence the second wait for a readable image. The
    // window handle is tested first because it is null until the native window exists.
    return ProcessUntil([&] { return Window.windowHandle() && Window.windowHandle()->isExposed(); })
        && ProcessUntil([&] { return BackingImage(Window) != nullptr; });
}

const QImage* BackingImage(QWidget& W)
{
    QBackingStore* store = W.window()->backingStore();
    if (!store || !store->paintDevice()) return nullptr;
    // The cast gives null where the platform's store is not a QImage. The image stays the store's
    // own, so fetch it again after processing events instead of keeping the pointer.
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    return image && !image->isNull() ? image : nullptr;
}

QRgb BackingPixel(QWidget& W, QPoint P)
{
    const QImage* image = BackingImage(W);
    if (!image) return 0;
    // Widget point to window point to device pixel: for a child at (10, 20), P = (5, 5) and a
    // ratio of 2, the pixel read is (30, 50).
    const QPoint at = W.mapTo(W.window(), P) * image->devicePixelRatio();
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
    // The limit is a number of rounds, not a time, as processEvents does not wait for new events.
    // The test after the loop sees the effect of the last round.
    for (int round = 0; round < 100000; ++round) {
        if (Done()) return true;
        QCoreApplication::processEvents();
    }
    return Done();
}

void SendMove(QWidget& W, QPoint P)
{
    // Goes down until no child lies under the point, translating P into the child's coordinates at
    // each step.
    if (QWidget* child = W.childAt(P)) return SendMove(*child, child->mapFrom(&W, P));
    QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&W, &move);
}

namespace {

// Dereferences the handle, so the widget's window must have been created, as by ShowExposed.
QWindow& WindowOf(QWidget& W) { return *W.window()->windowHandle(); }

}  // namespace

void MoveThroughWindow(QWidget& W, QPoint P)
{
    // Qt drops a move to where the pointer already is, and a window shown before this one may
    // have left it there: such a move is preceded by one a pixel beside it.
    static QPoint lastGlobal(-1, -1);
    const QPoint at = W.mapTo(W.window(), P), global = W.mapToGlobal(P);
    // Compared in global coordinates, so that the check also works between two windows.
    if (global == lastGlobal) QTest::mouseMove(&WindowOf(W), at + QPoint(1, 0));
    QTest::mouseMove(&WindowOf(W), at);
    lastGlobal = global;
}

void ClickThroughWindow(QWidget& W, QPoint P)
{
    QTest::mouseClick(&WindowOf(W), Qt::LeftButton, Qt::NoModifier, W.mapTo(W.window(), P));
}

void WheelThroughWindow(QWidget& W, QPoint P, int Notches)
{
    const QPointF at = W.mapTo(W.window(), P);
    // Angle deltas are in eighths of a degree, 120 for a usual notch, so Notches = -2 sends -240.
    QWheelEvent wheel(at, W.mapToGlobal(QPointF(P)), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&WindowOf(W), &wheel);
}

std::vector<QPoint> SpreadPoints(const QWidget& W)
{
    std::vector<QPoint> points;
    // Seven points rising from bottom left to top right: for 800 x 400 from (101, 350) to (707,
    // 50). The last stays inside when W is wider than 56 pixels.
    for (int i = 1; i < 8; ++i) points.emplace_back(W.width() * i / 8 + i, W.height() * (8 - i) / 8);
    return points;
}

bool WaitForLooks(QWidget& W, QPoint To, QRgb ToColour, QPoint From, QRgb FromColour)
{
    // Both colours must hold in the same round.
    return ProcessUntil([&] { return BackingPixel(W, To) == ToColour && BackingPixel(W, From) == FromColour; });
}

TColourRange NeighbourRange(const QImage& Picture, QPoint P)
{
    // The inverted start lets the first valid neighbour set both ends. Neighbours off the picture
    // are skipped, so a corner uses four pixels.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = P + QPoint(dx, dy);
            if (!Picture.valid(q)) continue;
            const QRgb c = Picture.pixel(q);
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
    return {qRgb(lo[0], lo[1], lo[2]), qRgb(hi[0], hi[1], hi[2])};
}

bool TColourRange::Holds(QRgb Shown) const
{
    return qRed(Shown) >= qRed(Lo) && qRed(Shown) <= qRed(Hi) && qGreen(Shown) >= qGreen(Lo)
        && qGreen(Shown) <= qGreen(Hi) && qBlue(Shown) >= qBlue(Lo) && qBlue(Shown) <= qBlue(Hi);
}

bool ShowsPicture(QWidget& W, const QImage& Picture, QPoint Offset, const std::vector<QPoint>& Points)
{
    // On a HiDPI screen a picture may be scaled smoothly, blending neighbouring pixels.
    const QImage* image = BackingImage(W);
    const bool scaled = image && image->devicePixelRatio() != 1;
    for (const QPoint& p : Points) {
        const QRgb shown = BackingPixel(W, p), expected = Picture.pixel(p + Offset);
        // The blend is accepted only on a scaled screen; at a ratio of 1 the match must be exact.
        if (shown != expected && !(scaled && NeighbourRange(Picture, p + Offset).Holds(shown))) return false;
    }
    return true;
}

}  // namespace screen
