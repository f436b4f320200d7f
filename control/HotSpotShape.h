#pragma once
// THotSpotShape: a hot spot's outline, its extents, turning and hit test.
#include <vistrel/core/Persistent.h>
#include "SpotShapeType.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <memory>

class TCanvas;
class TGraphic;
class TPicture;

/** A hot spot's outline: floating vertices in control pixels, with their integer extents. Every
    change of geometry goes through its methods, which keep vertices and extents in step. */
class THotSpotShape : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit THotSpotShape(TSpotShapeType AShapeType);
    /** A new outline equal to this one (persistent objects are not copied implicitly). */
    std::unique_ptr<THotSpotShape> Copy() const;

    TSpotShapeType ShapeType() const { return FShapeType; }
    /** Changes the kind of outline; an ellipse is rebuilt inside the current extents. */
    void SetShapeType(TSpotShapeType Value);
    int32_t X() const { return FX; }
    int32_t Y() const { return FY; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Right() const;
    int32_t Bottom() const;
    int32_t Angle() const { return FAngle; }
    /** The outline's own vertex array (not a copy). */
    const TPoints& Points() const { return FPoints; }
    /** The box of the anchor vertices (every third): an ellipse's on-curve points. */
    QRectF AnchorBox() const;
    /** The centre of AnchorBox: an ellipse's centre. */
    QPointF AnchorCentre() const;
    /** The extents' box the right way round: Right written left of X (or Bottom above Y)
        leaves Width (Height) negative, and the box then runs from Right to X. */
    QRect ExtentsBox() const;

    /** Recomputes the extents and the anchor extents; fewer than 3 vertices change nothing. */
    void UpdateExtents();
    /** Copies Source (at least 3 vertices, otherwise ignored) and recomputes the extents. */
    void SetPoints(const TPoints& Source);
    /** The outline as stored: Angle recorded as is (the vertices are already turned by it),
        and Source taken, when not empty, whatever its count. */
    void Restore(int NewAngle, TPoints Source);
    /** Records the angle the vertices are already turned by, without turning them. */
    void AssumeAngle(int Value) { FAngle = Value; }
    /** Writes the extents alone; the vertices stay where they are until rebuilt. */
    void SetExtents(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight);
    /** Moves the outline so that its left (Horizontal) or top extent becomes Value. */
    void MoveAxis(bool Horizontal, int Value);
    /** Scales the outline along one axis to the extent Value, about its left or top edge (an
        ellipse about its centre, unturned). An outline without vertices or of no extent on
        that axis is rebuilt by SetBounds instead; returns false then. */
    bool ResizeAxis(bool Horizontal, int Value);
    /** Rebuilds a rectangle or ellipse from two opposite corners; a polygon is left alone. */
    void SetBounds(int X1, int Y1, int X2, int Y2);
    /** Turns the vertices about the extents' centre from Angle to NewAngle degrees. */
    void Rotate(int NewAngle);
    /** Rebuilds the vertices as the 13-point ellipse inscribed in the extents, turned by Angle. */
    void MakeEllipse();
    /** 0 outside, 1 inside, 2 near an ellipse's rim. */
    uint8_t HitTest(int x, int y) const;
    /** Draws the outline with the canvas's current pen and brush. */
    void Draw(TCanvas& Canvas) const;

private:
    uint8_t HitTestEllipse(int x, int y) const;
    uint8_t HitTestPolygon(int x, int y) const;
    bool InExtents(int64_t x, int64_t y, int64_t margin) const;

    int32_t FY = 0;
    int32_t FX = 0;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
    int32_t FAngle = 0;
    TSpotShapeType FShapeType;
    TPoints FPoints;
    double FAnchorMinX = 0;
    double FAnchorMaxX = 0;
    double FAnchorMinY = 0;
    double FAnchorMaxY = 0;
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
