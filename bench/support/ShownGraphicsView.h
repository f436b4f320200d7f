#pragma once
// The plain Qt way of building the same map: a QGraphicsView at its defaults over a scene with
// the picture as a pixmap item and one polygon item per hot spot whose hover changes its brush.
#include "BenchMap.h"

#include <QGraphicsScene>
#include <QGraphicsView>

/** A shown view whose viewport is exactly the map's size (no scroll bars). */
struct TShownGraphicsView {
    explicit TShownGraphicsView(const TBenchMap& Map);
    /** False (with Why set) unless the backing store under the viewport shows the picture. */
    bool Check(const TBenchMap& Map, const char** Why);
    /** Moves the pointer to polygon To and waits until the backing store shows it yellow and
        From plain again. */
    bool MoveAndShow(const TBenchMap& Map, int From, int To);
    /** The viewport point showing scene point P. */
    QPoint ViewportPoint(QPoint P) const { return View.mapFromScene(P); }

    QGraphicsScene Scene;
    QGraphicsView View;
};
