#pragma once
// THotSpotShape: a hot spot's outline, its extents, turning and hit test.
#include <vistrel/core/Persistent.h>
#include "SpotShapeType.h"

#include <QPoint>
#include <algorithm>
#include <cstdint>

class TCanvas;
class TGraphic;
class TPicture;

/** A hot spot's outline: floating vertices in control pixels, with their integer extents. */
class THotSpotShape : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit THotSpotShape(TSpotShapeType AShapeType);

    /** Recomputes the extents and the anchor extents; fewer than 3 vertices change nothing. */
    void UpdateExtents();
    /** Copies Source (at least 3 vertices, otherwise ignored) and recomputes the extents. */
    void SetPoints(const TPoints& Source);
    /** Turns the vertices about the extents' centre from Angle to NewAngle degrees. */
    void Rotate(int NewAngle);
    /** Rebuilds the vertices as the 13-point ellipse inscribed in the extents, turned by Angle. */
    void MakeEllipse();
    /** 0 outside, 1 inside, 2 near an ellipse's rim. */
    uint8_t HitTest(int x, int y) const;
    /** Draws the outline with the canvas's current pen and brush. */
    void Draw(TCanvas& Canvas) const;

    int32_t Y = 0;
    int32_t X = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Angle = 0;
    TSpotShapeType ShapeType;
    TPoints Points;
    double AnchorMinX = 0;
    double AnchorMaxX = 0;
    double AnchorMinY = 0;
    double AnchorMaxY = 0;

private:
    uint8_t HitTestEllipse(int x, int y) const;
    uint8_t HitTestPolygon(int x, int y) const;
    bool InExtents(int64_t x, int64_t y, int64_t margin) const;
};

/** V limited to the 32-bit range (sums of extents from form data may exceed it). */
inline int32_t ClampToInt(int64_t V)
{
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}
/** The vertex rounded to whole pixels (halves to even). */
QPoint RoundVertex(const QPointF& Vertex);
/** Every vertex rounded with RoundVertex. */
std::vector<QPoint> RoundVertices(const TPoints& Points);
/** True when Lo <= V <= Hi. */
inline bool InRange(int64_t V, int64_t Lo, int64_t Hi) { return Lo <= V && V <= Hi; }
/** +1 when C lies counter-clockwise of A->B in screen terms, otherwise -1 (collinear too). */
int Orientation(const QPoint& A, const QPoint& B, const QPoint& C);
/** True when the segments P1-P2 and P3-P4 cross by the orientation rule. */
bool SegmentsIntersect(const QPoint& P1, const QPoint& P2, const QPoint& P3, const QPoint& P4);
/** True when the picture's width and height are both 0 (a null picture counts as empty). */
bool IsEmptyPicture(const TPicture* Picture);
/** True when the graphic's width and height are both 0 (a null graphic counts as empty). */
bool IsEmptyGraphic(const TGraphic* Graphic);
