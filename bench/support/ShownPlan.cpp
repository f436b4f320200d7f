#include "ShownPlan.h"

#include "ScreenProbe.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

bool TShownPlan::ShowsPicture(const TSeatingPlan& Plan)
{
    QWidget& viewport = *Scroller().viewport();
    return screen::ShowsPicture(viewport, Plan.Picture, -ViewportPoint(QPoint(0, 0)), screen::SpreadPoints(viewport));
}

namespace {

// Pointer input goes in where the window system's would: to the window, through Qt's whole
// event path (the widget under the point, enter and leave, mouse tracking).
QWindow& WindowOf(QWidget& W) { return *W.window()->windowHandle(); }
QPoint InWindow(QWidget& W, QPoint P) { return W.mapTo(W.window(), P); }

}  // namespace

bool TShownPlan::MoveAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To));
    // Qt drops a move to where the pointer already is, and a plan shown before may have left
    // it there: a first move starts from the window's corner.
    if (From < 0) QTest::mouseMove(&WindowOf(viewport), QPoint(0, 0));
    QTest::mouseMove(&WindowOf(viewport), InWindow(viewport, to));
    if (From < 0) return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), to, qRgb(255, 255, 0));
    const QPoint from = ViewportPoint(Plan.Inside(From));
    return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), from, Plan.Picture.pixel(Plan.Inside(From)));
}

bool TShownPlan::ClickAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To)), from = ViewportPoint(Plan.Inside(From));
    const QRgb fromPlain = Plan.Picture.pixel(Plan.Inside(From));
    QTest::mouseClick(&WindowOf(viewport), Qt::LeftButton, Qt::NoModifier, InWindow(viewport, to));
    return screen::WaitForLooks(viewport, to, qRgb(255, 0, 0), from, fromPlain);
}

bool TShownPlan::ScrollAndShow(const TSeatingPlan& Plan, bool Down)
{
    Scroller().verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
    return screen::ProcessUntil([&] { return ShowsPicture(Plan); });
}
