#pragma once
// What a shown window's backing store holds: the pixels a user sees, read back for the checks
// the benchmarks make before and while they time.
#include <QImage>
#include <QPoint>
#include <functional>

class QWidget;

namespace screen {

/** Shows Window and processes events until it is exposed; false when it never is. */
bool ShowExposed(QWidget& Window);
/** The backing store of W's window (the offscreen platform keeps it as a QImage); null when it
    has none yet. */
const QImage* BackingImage(QWidget& W);
/** The backing store's colour at W's point P; 0 when unreadable. */
QRgb BackingPixel(QWidget& W, QPoint P);
/** The backing store's pixels under W, W's size. */
QImage BackingArea(QWidget& W);
/** Processes events until Done(); false when it is still not done after many rounds. */
bool ProcessUntil(const std::function<bool()>& Done);
/** Delivers a pointer move, no button held, to W at P. */
void SendMove(QWidget& W, QPoint P);

}  // namespace screen
