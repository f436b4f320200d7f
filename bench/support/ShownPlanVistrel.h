#pragma once
// A TVistrel read from form data that holds a seating plan, shown in a 1280 x 800 scroll area.
#include "ShownPlan.h"
#include <vistrel/control/Vistrel.h>

#include <QByteArray>
#include <QScrollArea>
#include <memory>

/** The window, its scroll area and the control read from form data. Every seat is Clipped
    with the default hover, click and selected looks. */
struct TShownPlanVistrel : TShownPlan {
    /** Reads the window and its control from the form file FormFile (FormData written out),
        moves the control into the scroll area and shows that; Show false leaves it hidden. */
    explicit TShownPlanVistrel(const QString& FormFile, bool Show = true);
    ~TShownPlanVistrel() override;

    /** The binary form data of a 1280 x 800 window holding one control with Plan's picture
        and seats. */
    static QByteArray FormData(const TSeatingPlan& Plan);
    /** False (with Why set) unless the control has Plan's size and seats and the backing store
        shows the picture at the scroll position and a seat's hover look under the pointer. */
    bool Check(const TSeatingPlan& Plan, const char** Why);
    QPoint ViewportPoint(QPoint P) const override;

    QWidget Window;
    QScrollArea* Area;
    std::unique_ptr<TComponent> Root;
    TVistrel* Control = nullptr;

protected:
    QAbstractScrollArea& Scroller() override;
};
