#pragma once
// The plain Qt way of showing a seating plan: a QGraphicsView of 1280 x 800 at its defaults over
// a scene with the picture as a pixmap item and one selectable item per seat.
#include "ShownPlan.h"

#include <QByteArray>
#include <QGraphicsScene>
#include <QGraphicsView>

/** A shown view whose seats turn yellow under the pointer, grey while pressed and red while
    selected (single selection, Graphics View's default). */
struct TShownPlanGraphicsView : TShownPlan {
    /** Builds the scene from the picture's BMP file (BmpData written out, as a program would
        load it) and the seats, then shows it unless Show is false. */
    TShownPlanGraphicsView(const std::vector<TSeatingPlan::TSeat>& Seats, const QString& BmpFile, bool Show = true);

    /** Plan's picture as BMP data. */
    static QByteArray BmpData(const TSeatingPlan& Plan);
    /** False (with Why set) unless the scene holds the picture and every seat and the backing
        store shows the picture and a seat's hover look under the pointer. */
    bool Check(const TSeatingPlan& Plan, const char** Why);
    QPoint ViewportPoint(QPoint P) const override { return View.mapFromScene(P); }

    QGraphicsScene Scene;
    QGraphicsView View;

protected:
    QAbstractScrollArea& Scroller() override;
};
