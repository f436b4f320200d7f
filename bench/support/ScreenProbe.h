#pragma once
// What a shown window's backing store holds: the pixels a user sees, read back for the checks
// the benchmarks make before and while they time.
#include <QImage>
#include <QPoint>
#include <functional>
#include <vector>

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
/** Delivers a pointer move, no button held, straight to the widget under W's point P (W itself
    or one of its children): for a control that is not shown. */
void SendMove(QWidget& W, QPoint P);
/** Moves the pointer to W's point P as the window system would: into W's window, through Qt's
    whole event path (the widget under the point, enter and leave, mouse tracking). */
void MoveThroughWindow(QWidget& W, QPoint P);
/** A primary press and release at W's point P, into W's window as MoveThroughWindow. */
void ClickThroughWindow(QWidget& W, QPoint P);
/** A mouse wheel turned Notches steps (positive: away from the user) over W's point P, into
    W's window, which hands it to the widget under the point. */
void WheelThroughWindow(QWidget& W, QPoint P, int Notches);
/** Points spread over W, for checks that it shows a picture. */
std::vector<QPoint> SpreadPoints(const QWidget& W);
/** Processes events until W's backing store shows colour ToColour at To and FromColour at
    From; false when it never does. */
bool WaitForLooks(QWidget& W, QPoint To, QRgb ToColour, QPoint From, QRgb FromColour);
/** The colours, channel by channel, of a picture's pixel and its eight neighbours: what the
    picture scaled smoothly may show there. */
struct TColourRange {
    QRgb Lo, Hi;
    bool Holds(QRgb Shown) const;
};
TColourRange NeighbourRange(const QImage& Picture, QPoint P);
/** True when W's backing store shows Picture's pixel (P + Offset) at each of W's points P (on
    a HiDPI screen, or a blend of it with its neighbours, as a picture scaled smoothly shows). */
bool ShowsPicture(QWidget& W, const QImage& Picture, QPoint Offset, const std::vector<QPoint>& Points);

}  // namespace screen
