#pragma once
// SVG drawings read into hot spots: each shape or group with an id becomes one.
#include <vistrel/control/SpotShapeType.h>
#include <vistrel/core/Exceptions.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class TVistrel;

/** The SVG cannot be read; the message names the element (and its line) where it can. */
class ESvgError : public Exception { public: using Exception::Exception; };

/** One hot spot of a drawing: its id, its <title> and its outline in picture pixels. */
struct TSvgHotSpot {
    QString Name;
    QString Hint;
    TPoints Outline;
};

struct TSvgImportOptions {
    /** How far, in picture pixels, a flattened curve or arc may stray from the drawn one. */
    double MaxError = 0.5;
    /** The picture the drawing's viewBox is fitted to; empty for the drawing's own size. */
    QSize PictureSize;
};

struct TSvgDrawing {
    /** The picture's size in pixels. */
    QSize Size;
    /** Where the viewBox lies in the picture (preserveAspectRatio applied). */
    QRectF ViewBoxTarget;
    QList<TSvgHotSpot> HotSpots;
    /** One line per element left out, naming it. */
    QStringList Warnings;
};

/** Reads every path, rect, circle, ellipse, polygon and closed polyline with an id, and every
    g with an id (its shapes one hot spot), with transforms, the viewBox, preserveAspectRatio
    and fill rules applied. ESvgError on malformed XML, an unreadable value, a zero-size viewBox
    or a drawing beyond 16384 pixels a side. */
TSvgDrawing ReadSvgDrawing(const QByteArray& Svg, const TSvgImportOptions& Options = {});

/** The drawing drawn by Qt SVG on white, placed in the picture as ReadSvgDrawing placed it. */
QImage RenderSvgDrawing(const QByteArray& Svg, const TSvgDrawing& Drawing);

/** Adds one polygon hot spot per drawing hot spot to Control, in order. */
void AddHotSpots(TVistrel& Control, const QList<TSvgHotSpot>& HotSpots);
