#pragma once
// A TVistrel read from form data that holds a seating plan, shown in a 1280 x 800 scroll area.
#include "SeatingPlan.h"
#include <vistrel/control/Vistrel.h>

#include <QByteArray>
#include <QScrollArea>
#include <memory>

/** The window, its scroll area and the control read from form data. Every seat is Clipped
    with the default hover, click and selected looks. */
struct TShownPlanVistrel {
    /** Reads the control from Form (see FormData) and shows it; Show false leaves it hidden. */
    explicit TShownPlanVistrel(const QByteArray& Form, bool Show = true);
    ~TShownPlanVistrel();

    /** The binary form data of a root holding one control with Plan's picture and seats. */
    static QByteArray FormData(const TSeatingPlan& Plan);
    /** False (with Why set) unless the control has Plan's size and seats and the backing store
        shows the picture at the scroll position and a seat's hover look under the pointer. */
    bool Check(const TSeatingPlan& Plan, const char** Why);
    /** True once the backing store shows the plan's picture at the scroll position. */
    bool ShowsPicture(const TSeatingPlan& Plan);
    /** Moves the pointer to seat To and waits until the backing store shows its hover look and
        From's plain look again (From -1: To's look alone). */
    bool MoveAndShow(const TSeatingPlan& Plan, int From, int To);
    /** Clicks seat To (the pointer over it) and waits until it shows selected and the seat
        selected before, From, plain again. */
    bool ClickAndShow(const TSeatingPlan& Plan, int From, int To);
    /** Scrolls one page down (Down) or up and waits until the backing store shows it. */
    bool ScrollAndShow(const TSeatingPlan& Plan, bool Down);
    /** The viewport point showing picture point P. */
    QPoint ViewportPoint(QPoint P) const;

    QWidget Window;
    QScrollArea* Area;
    std::unique_ptr<TComponent> Root;
    TVistrel* Control = nullptr;
};
