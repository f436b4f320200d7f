#pragma once
// TWandTool: the magic wand, tracing the region of like colour under a click into a hot spot.
#include "CanvasTool.h"

#include <vistrel/authoring/RegionTracer.h>
#include <vistrel/control/SpotShapeType.h>

#include <QFutureWatcher>
#include <QPainterPath>
#include <QTimer>
#include <vector>

/** A click traces the region of like colour under it (TraceRegion) into a new polygon, or, in
    the all-of-colour mode, every region of that colour in the picture into one hot spot of
    several parts. With Shift, what is traced becomes a new part of the one selected hot spot.
    While the pointer rests, the outline a click would make is traced in the background and
    shown. */
class TWandTool : public TCanvasTool {
public:
    explicit TWandTool(TMapCanvas& Canvas);
    ~TWandTool() override;

    void Press(const TToolEvent& Event) override;
    void Move(const TToolEvent& Event) override;
    void Deactivate() override;
    void PaintPreview(QPainter& Painter) const override;

    TTraceOptions Options() const { return FOptions; }
    void SetOptions(const TTraceOptions& Options);
    bool AllOfColour() const { return FAllOfColour; }
    void SetAllOfColour(bool On);
    /** The outline shown before a click; empty when there is none. */
    const QPainterPath& Preview() const { return FPreview; }
    /** How long the pointer rests before the preview is traced. */
    static constexpr int RestMilliseconds = 60;

private:
    struct TPreviewResult {
        QPoint Pixel;
        QPainterPath Outline;
    };

    /** The rings a click at Pixel traces. */
    static std::vector<TPoints> Trace(const QImage& Picture, QPoint Pixel, const TTraceOptions& Options, bool All);
    void StartPreview();
    void ShowPreview();
    void DropPreview();

    TTraceOptions FOptions;
    bool FAllOfColour = false;
    QTimer FRest;
    QPoint FPointer{-1, -1};  // picture pixel under the pointer
    QPainterPath FPreview;
    QPoint FPreviewPixel{-1, -1};
    QFutureWatcher<TPreviewResult> FTracing;
    bool FPreviewStale = false;  // the options or the pointer changed while it was traced
};
