#include "ShownPlan.h"

#include "ScreenProbe.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

bool TShownPlan::ShowsPicture(const TSeatingPlan& Plan)
{
    QWidget& viewport = *Scroller().viewport();
    return screen::ShowsPicture(viewport, Plan.Picture, -ViewportPoint(QPoint(0, 0)), screen::SpreadPoints(viewport));
}

bool TShownPlan::MoveAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To));
    screen::MoveThroughWindow(viewport, to);
    if (From < 0) return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), to, qRgb(255, 255, 0));
    const QPoint from = ViewportPoint(Plan.Inside(From));
    return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), from, Plan.Picture.pixel(Plan.Inside(From)));
}

bool TShownPlan::ClickAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To)), from = ViewportPoint(Plan.Inside(From));
    const QRgb fromPlain = Plan.Picture.pixel(Plan.Inside(From));
    screen::ClickThroughWindow(viewport, to);
    return screen::WaitForLooks(viewport, to, qRgb(255, 0, 0), from, fromPlain);
}

bool TShownPlan::ScrollAndShow(const TSeatingPlan& Plan, bool Down)
{
    Scroller().verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
    return screen::ProcessUntil([&] { return ShowsPicture(Plan); });
}
