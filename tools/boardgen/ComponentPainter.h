#pragma once
// TComponentPainter: the board's chips and other components seen from above.
#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

class QPainter;

/** Draws components in photograph pixels on the painter it is given. */
class TComponentPainter {
public:
    explicit TComponentPainter(QPainter& Painter) : P(Painter) {}

    /** A square flat pack with gull-wing legs on all four sides and printed marks. */
    void FlatPack(const QRectF& Body, int LegsPerSide, const QStringList& Marks);
    /** A small-outline chip with legs along its two long sides. */
    void SmallOutline(const QRectF& Body, int LegsPerSide, const QString& Mark);
    /** A J-lead chip carrier under a paper label (the firmware chip). */
    void LabelledCarrier(const QRectF& Body, const QStringList& Label);
    /** A ball-grid chip: substrate and moulded cap drawn in a unit square mapped onto the four
        corners (top-left, top-right, bottom-right, bottom-left), so it can sit slightly askew. */
    void GridArrayChip(const QPolygonF& Corners, const QStringList& Marks);
    /** An electrolytic capacitor: sleeve rim, polarity stripe, aluminium top with its vent. */
    void Capacitor(QPointF Centre, double Radius, const QColor& Sleeve);
    /** A tiny surface-mount resistor (black) or capacitor (tan) with tinned ends. */
    void SurfaceMount(QPointF Centre, bool Vertical, bool IsCapacitor);
    /** A metal-can quartz crystal. */
    void Crystal(const QRectF& Body);
    /** A copper-wound ring inductor; its hole shows the board. */
    void Toroid(QPointF Centre, double Radius);
    /** A finned aluminium heat sink over a regulator transistor. */
    void HeatSink(const QRectF& Body, int Fins);
    /** A coin cell in its holder, with the holder's spring clip over it. */
    void CoinCell(QPointF Centre, double Radius);
    /** A row of slide switches in a red housing; bit i of On sets switch i. */
    void DipSwitch(const QRectF& Body, int Switches, unsigned On);
    /** A plated mounting hole through the board. */
    void MountingHole(QPointF Centre, double Radius);

private:
    void Legs(const QRectF& Body, int PerSide, bool AllSides, double Length);
    void Marks(const QRectF& Area, const QStringList& Lines, const QColor& Ink, double PixelSize);

    QPainter& P;
};
