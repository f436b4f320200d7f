#pragma once
// TBoardLayout: what stands where on the board. The ten pointed-out parts are drawn inside
// their hot-spot outlines; filler components (chips, capacitors, regulators, headers) keep
// out of those outlines so every highlight covers one recognisable part and nothing else.
#include "BoardParts.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;
class TBoardRandom;

/** The board's components, painted in three passes: printing on the bare board, then the flat
    parts, then the tall ones (each pass on its own layer so each casts its own shadow). */
class TBoardLayout {
public:
    TBoardLayout(const std::vector<TBoardPart>& Parts, TBoardRandom& Random);

    void PaintPrinting(QPainter& Board) const;
    void PaintFlatParts(QPainter& Layer) const;
    void PaintTallParts(QPainter& Layer) const;

private:
    enum class TKind { FlatPack, SmallOutline, Carrier, DipSwitch, Crystal, Jumpers, Capacitor, Toroid, HeatSink, Power, FanHeader, Hole };
    struct TFiller {
        TKind Kind;
        QRectF Box;
        QStringList Marks;
        QColor Colour;
        int Count = 0;
    };
    struct TSurfaceMount {
        QPointF Centre;
        bool Vertical;
        bool IsCapacitor;
    };

    void PlaceFixedFillers();
    void PlaceCapacitor(QPointF Centre, double Radius, const QColor& Sleeve);
    void ScatterSurfaceMounts(int Tries);
    bool IsFree(const QRectF& Box) const;
    void PaintFiller(QPainter& P, const TFiller& F) const;
    static bool IsTall(TKind Kind);

    void PaintBackPanel(QPainter& P) const;
    void PaintSlots(QPainter& P) const;
    void PaintCpuSlot(QPainter& P) const;
    void PaintMemory(QPainter& P) const;
    void PaintDriveHeaders(QPainter& P) const;
    void PaintBattery(QPainter& P) const;
    void PaintChipset(QPainter& P) const;
    void PaintLabels(QPainter& P) const;

    const std::vector<TBoardPart>& FParts;
    TBoardRandom& R;
    std::vector<TFiller> FFillers;
    std::vector<TSurfaceMount> FSurfaceMounts;
    std::vector<QRectF> FKeepOut;
};
