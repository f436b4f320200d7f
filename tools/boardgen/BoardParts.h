#pragma once
// TBoardPart: one of the ten parts of the motherboard photograph that the demo's window
// points out, with the outline its hot spot is given.
#include <vistrel/control/SpotShapeType.h>

#include <QPainterPath>
#include <QRect>
#include <QString>
#include <vector>

/** A part's hot spot: texts, outline kind, outline vertices and their integer extents. */
struct TBoardPart {
    QString Hint;
    QString Name;
    TSpotShapeType ShapeType = stPolygon;
    TPoints Outline;
    QRect Box;  // X, Y, Width, Height as the hot spot computes them from the outline
    bool EmptyClickImage = false;

    /** The outline as a painter path in photograph pixels (an ellipse as its Bezier curve). */
    QPainterPath OutlinePath() const;
};

/** The ten parts in the window's list order: PS/2, USB, ports, memory, PCI, ISA, chipset, CPU
    slot, drive connectors, battery. */
std::vector<TBoardPart> BoardParts();
