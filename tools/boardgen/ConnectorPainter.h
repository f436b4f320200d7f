#pragma once
// TConnectorPainter: the board's sockets, headers and back-panel connectors.
#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <vector>

class QPainter;

/** Draws connectors in photograph pixels on the painter it is given. */
class TConnectorPainter {
public:
    explicit TConnectorPainter(QPainter& Painter) : P(Painter) {}

    /** An edge-card socket (memory, expansion or processor slot): a body with a contact slit
        along its long axis and plastic keys across the slit at fractions of its length. */
    void CardSocket(const QRectF& Body, const QColor& Plastic, const std::vector<double>& Keys);
    /** The ivory latch at one end of a memory socket. */
    void Latch(const QRectF& Body);
    /** A processor slot's retention post: a tall moulding with a guide groove. */
    void RetentionPost(const QRectF& Body);
    /** A shrouded two-row header (drive cables) with its key notch. */
    void ShroudedHeader(const QRectF& Body, int Columns, const QColor& Plastic);
    /** A power connector: a block of square sockets with a latch tab. */
    void PowerConnector(const QRectF& Body, int Columns, int Rows, const QColor& Plastic);
    /** Bare header pins on a pitch, with jumper caps over the listed columns. */
    void PinHeader(QPointF TopLeft, int Columns, int Rows, double Pitch,
                   const std::vector<int>& CappedColumns = {});
    /** A back-panel metal shell: stamped steel with a soft sheen. */
    void Shell(const QPolygonF& Outline);
    /** A round six-pin socket face (keyboard, mouse). */
    void RoundSocket(QPointF Centre, double Radius, const QColor& Insulator);
    /** A flat four-contact socket face with its tongue. */
    void FlatSocket(const QRectF& Opening);
    /** A D-shaped port face: female shows holes, male pins; TopPins in the wider row. */
    void DSub(const QRectF& Shell, int TopPins, bool Female);
    /** A hexagonal screw post beside a D-shaped port. */
    void HexPost(QPointF Centre, double Radius);

private:
    QPainter& P;
};
