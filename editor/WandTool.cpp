/*
 * Turns clicks on the picture into undoable hot spot edits and shows beforehand the outline a
 * click would give. Press traces at once on the calling thread and pushes a command. The preview
 * takes a longer path: Move or a changed option starts FRest, its timeout runs StartPreview, a
 * worker traces copies of the inputs, and ShowPreview takes the result back on the canvas's
 * thread. One preview trace runs at a time; FPreviewStale and FPointer decide whether its result
 * is still wanted.
 */
#include "WandTool.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/OutlinePaths.h>
#include <vistrel/authoring/OutlineParts.h>
#include <vistrel/authoring/OutlineVertices.h>

#include <QPainter>
#include <QUndoStack>
#include <QtConcurrent/QtConcurrentRun>

TWandTool::TWandTool(TMapCanvas& Canvas) : TCanvasTool(Canvas)
{
    FRest.setSingleShot(true);
    FRest.setInterval(RestMilliseconds);
    QObject::connect(&FRest, &QTimer::timeout, &FCanvas, [this] { StartPreview(); });
    QObject::connect(&FTracing, &QFutureWatcher<TPreviewResult>::finished, &FCanvas, [this] { ShowPreview(); });
}

// A job from QtConcurrent::run cannot be cancelled, so destruction blocks until a running trace
// ends.
TWandTool::~TWandTool() { FTracing.waitForFinished(); }

std::vector<TPoints> TWandTool::Trace(const QImage& Picture, QPoint Pixel, const TTraceOptions& Options, bool All)
{
    std::vector<QPolygon> outlines;
    if (All) outlines = TraceAllOfColour(Picture, Pixel, Options);
    else if (QPolygon one = TraceRegion(Picture, Pixel, Options); !one.isEmpty()) outlines.push_back(std::move(one));
    std::vector<TPoints> rings;
    for (const QPolygon& outline : outlines) rings.emplace_back(outline.begin(), outline.end());
    return rings;
}

void TWandTool::SetOptions(const TTraceOptions& Options)
{
    FOptions = Options;
    DropPreview();
    FRest.start();
}

void TWandTool::SetAllOfColour(bool On)
{
    FAllOfColour = On;
    DropPreview();
    FRest.start();
}

void TWandTool::Press(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton || !FCanvas.Spots()) return;
    FRest.stop();
    const std::vector<int>& selection = FCanvas.Selection();
    THotSpots& spots = *FCanvas.Spots();
    // With no hot spot or several selected, Shift has no effect here and the click makes a new hot
    // spot.
    const bool addingPart = (Event.Modifiers & Qt::ShiftModifier) && selection.size() == 1;
    // A region the hot spot already answers for (a lake inside it, a part clicked again) would
    // become a hole in it, the even-odd rule counting it twice.
    if (addingPart && spots.Items(selection.front())->HitTest(Event.Pixel.x(), Event.Pixel.y()) != 0) {
        FCanvas.Notice(TMapCanvas::tr("%1, %2 is already part of the selected hot spot").arg(Event.Pixel.x()).arg(Event.Pixel.y()));
        return;
    }
    const std::vector<TPoints> rings = Trace(FCanvas.PictureImage(), Event.Pixel, FOptions, FAllOfColour);
    if (rings.empty()) {
        FCanvas.Notice(TMapCanvas::tr("Nothing to trace at %1, %2").arg(Event.Pixel.x()).arg(Event.Pixel.y()));
        return;
    }
    if (addingPart) {
        const int index = selection.front();
        // The command gets the outline before and after the change. With two parts there and three
        // rings traced, the notice reports 3 added and 5 now.
        const THotSpotOutline before = THotSpotOutline::Of(*spots.Items(index));
        std::vector<TPoints> parts = EditableRings(before);
        parts.insert(parts.end(), rings.begin(), rings.end());
        FCanvas.Stack().push(new TChangeOutlineCommand(spots, index, before, OutlineOfRings(parts), TMapCanvas::tr("Add part")));
        FCanvas.Notice(TMapCanvas::tr("Added %n part(s): the hot spot has %1 now", nullptr, static_cast<int>(rings.size()))
                           .arg(parts.size()));
        return;
    }
    auto* command = new TAddHotSpotCommand(spots, OutlineOfRings(rings), TMapCanvas::tr("Trace"));
    FCanvas.Stack().push(command);
    FCanvas.SetSelection({command->Index()});
    if (rings.size() == 1)
        FCanvas.Notice(TMapCanvas::tr("Traced a polygon of %1 vertices").arg(rings.front().size()));
    else
        FCanvas.Notice(TMapCanvas::tr("Traced %1 parts of that colour into one hot spot").arg(rings.size()));
}

// --- the preview -----------------------------------------------------------------------------

void TWandTool::Move(const TToolEvent& Event)
{
    if (Event.Pixel == FPointer) return;
    FPointer = Event.Pixel;
    // Still inside what is shown: the same region, unless the colour differs there.
    if (!FPreview.isEmpty() && FPreview.contains(QPointF(FPointer) + QPointF(0.5, 0.5))) {
        // The tolerance counts from the clicked pixel, so another shade inside the outline could
        // trace a different region. Both pixels are checked against the picture, which may have
        // been replaced since the trace, because QImage::pixel needs valid coordinates.
        const QImage picture = FCanvas.PictureImage();
        if (picture.rect().contains(FPointer) && picture.rect().contains(FPreviewPixel) &&
            picture.pixel(FPointer) == picture.pixel(FPreviewPixel))
            return;
    }
    FRest.start();  // traced once the pointer rests, so moving it never waits for a trace
}

void TWandTool::StartPreview()
{
    const QImage picture = FCanvas.PictureImage();
    if (picture.isNull() || !picture.rect().contains(FPointer)) {
        DropPreview();
        return;
    }
    if (FTracing.isRunning()) {
        FPreviewStale = true;  // traced again once this one ends
        return;
    }
    FPreviewStale = false;
    // Everything is captured by value and Trace is static, so the worker touches no member that
    // may change meanwhile.
    FTracing.setFuture(QtConcurrent::run([picture, pixel = FPointer, options = FOptions, all = FAllOfColour] {
        return TPreviewResult{pixel, PathOfRings(Trace(picture, pixel, options, all))};
    }));
}

void TWandTool::ShowPreview()
{
    const TPreviewResult result = FTracing.result();
    if (&FCanvas.CurrentTool() != this) return;  // put down while it was traced
    // If the pointer went from (10, 10) to (12, 10) during the trace, the outline for (10, 10) is
    // discarded and (12, 10) is traced next.
    if (FPreviewStale || result.Pixel != FPointer) {
        StartPreview();
        return;
    }
    // Repaints the old outline's area first, as the new one may not cover it.
    DropPreview();
    FPreview = result.Outline;
    FPreviewPixel = result.Pixel;
    FCanvas.UpdatePictureArea(FPreview.boundingRect(), 4);
}

void TWandTool::DropPreview()
{
    if (!FPreview.isEmpty()) FCanvas.UpdatePictureArea(FPreview.boundingRect(), 4);
    FPreview = QPainterPath();
    FPreviewPixel = {-1, -1};
}

void TWandTool::Deactivate()
{
    FRest.stop();
    DropPreview();
    // Matches no picture pixel, so a late result is rejected and the next Move on the picture
    // counts as one even at the old spot.
    FPointer = {-1, -1};
}

void TWandTool::PaintPreview(QPainter& Painter) const
{
    if (FPreview.isEmpty()) return;
    Painter.setBrush(QColor(255, 255, 255, 50));
    // The cosmetic pen stays 3 device pixels wide at any zoom. The brush serves both passes, so
    // the white fill at alpha 50 is laid twice and covers about 35 percent.
    QPen dark(QColor(0, 0, 0, 200), 3);
    dark.setCosmetic(true);
    Painter.setPen(dark);
    Painter.drawPath(FPreview);
    Painter.setPen(TMapCanvas::PreviewPen());
    Painter.drawPath(FPreview);
}
