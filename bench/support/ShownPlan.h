#pragma once
// What both shown seating plans do on the screen: a pointer move, a click and a scroll through
// a scroll area's viewport, each waited for until the window's backing store shows it.
#include "SeatingPlan.h"

#include "ScreenProbe.h"

#include <QByteArray>
#include <QPoint>
#include <vector>

class QAbstractScrollArea;

/** A picture point and what the screen shows there: Exact, or on a HiDPI screen a colour
    within Blend (a smooth scaling's mix of the point's neighbours). */
struct TPictureSample {
    QPoint P;
    QRgb Exact;
    screen::TColourRange Blend;
};
using TPictureSamples = std::vector<TPictureSample>;

/** A seating plan shown in a scroll area (the control's or Graphics View's own). */
class TShownPlan {
public:
    virtual ~TShownPlan() = default;

    /** True once the backing store shows the plan's picture at the scroll position. */
    bool ShowsPicture(const TSeatingPlan& Plan);
    /** Samples of Picture spread over what a 1200 x 700 view at its top left corner shows, for
        a process that has no picture to compare with; as text (a command-line argument) and
        back (empty when malformed). */
    static TPictureSamples Samples(const QImage& Picture);
    static QByteArray SamplesText(const TPictureSamples& Samples);
    static TPictureSamples SamplesFromText(const QByteArray& Text);
    /** True once the backing store shows every sample at the scroll position. */
    bool ShowsSamples(const TPictureSamples& Samples);
    /** Moves the pointer to seat To and waits until the backing store shows its hover look and
        From's plain look again (From -1: To's look alone). */
    bool MoveAndShow(const TSeatingPlan& Plan, int From, int To);
    /** Clicks seat To (the pointer over it) and waits until it shows selected and the seat
        selected before, From, plain again. */
    bool ClickAndShow(const TSeatingPlan& Plan, int From, int To);
    /** Scrolls one page down (Down) or up and waits until the backing store shows it. */
    bool ScrollAndShow(const TSeatingPlan& Plan, bool Down);
    /** The viewport point showing picture point P. */
    virtual QPoint ViewportPoint(QPoint P) const = 0;

protected:
    virtual QAbstractScrollArea& Scroller() = 0;
};
