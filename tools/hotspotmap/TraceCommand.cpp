// hotspotmap trace: one region's outline around a pixel, as a line of x,y pairs.
#include "Commands.h"

#include <vistrel/authoring/RegionTracer.h>

#include <QImageReader>

// Decodes the picture, has TraceRegion outline the area around the given pixel, and writes that
// outline as one line of text.
void RunTrace(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("--at"), QStringLiteral("--tolerance"), QStringLiteral("--max-error")});
    const QString path = a.OneFile();
    const QPoint at = ParsePoint(a.Required("--at"), "--at");
    // The cast drops any fraction, so a tolerance of 32.9 traces as 32.
    const TTraceOptions options{static_cast<int>(a.Number("--tolerance", 32, 0, 255)),
                                a.Number("--max-error", 1.0, 0, 1e6)};
    QImageReader reader(path);
    const QImage picture = reader.read();
    // The reader is a named object because its errorString is still needed after read has returned
    // a null image.
    if (picture.isNull()) throw TFileError{path, QStringLiteral("not a picture Qt can read (%1)").arg(reader.errorString())};
    const QPolygon outline = TraceRegion(picture, at, options);
    if (outline.isEmpty())
        throw TFileError{path, QStringLiteral("nothing to trace at %1,%2 (the picture is %3 x %4)")
                                   .arg(at.x()).arg(at.y()).arg(picture.width()).arg(picture.height())};
    QStringList pairs;
    for (const QPoint& p : outline) pairs << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    // Points (1,2) and (3,4) come out as "1,2 3,4" with a newline after them.
    Write({}, pairs.join(QLatin1Char(' ')).toUtf8() + '\n');
}
