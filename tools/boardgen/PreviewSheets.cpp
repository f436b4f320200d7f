/*
 * Draws four checking pictures from the photograph, the parts and their highlights, and saves them
 * as PNG files in one folder. Write has the builders make their sheets in memory, then encodes and
 * stores them one by one. Highlights are looked up by the part's index, so the two lists must
 * match in length and order.
 */
#include "PreviewSheets.h"

#include <vistrel/core/WholeFile.h>
#include <vistrel/graphics/ImageBytes.h>

#include <QPainter>
#include <cstdio>

void TPreviewSheets::Write(const QDir& Folder, const QImage& Photo, const std::vector<TBoardPart>& Parts,
                           const std::vector<QImage>& Highlights)
{
    const std::pair<const char*, QImage> sheets[] = {
        {"photo.png", Photo},
        {"highlights.png", HighlightSheet(Parts, Highlights)},
        {"outlines.png", Outlines(Photo, Parts)},
        {"hovered.png", Hovered(Photo, Parts, Highlights)},
    };
    // A picture that fails is reported and the loop goes on to the next; the caller is not told,
    // so the exit status stays as it was.
    for (const auto& [name, image] : sheets) {
        const QString path = Folder.filePath(QLatin1String(name));
        const QByteArray png = EncodeImage(image, "PNG");
        const QString error = png.isEmpty() ? QStringLiteral("the picture cannot be encoded") : WriteWholeFile(path, png);
        if (!error.isEmpty()) std::fprintf(stderr, "boardgen: %s: %s\n", qPrintable(path), qPrintable(error));
    }
}

QImage TPreviewSheets::HighlightSheet(const std::vector<TBoardPart>& Parts, const std::vector<QImage>& Highlights)
{
    constexpr int Scale = 2, Cell = 420, Columns = 4;
    // Rounds up so that a part-filled last row gets its space: ten parts give (10 + 3) / 4 = 3
    // rows.
    const int rows = int((Parts.size() + Columns - 1) / Columns);
    QImage sheet(Columns * Cell, rows * Cell, QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter p(&sheet);
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        // Part 5 falls in column 1, row 1, so its corner is (430, 430), ten pixels inside the
        // cell.
        const QPoint corner(int(i % Columns) * Cell + 10, int(i / Columns) * Cell + 10);
        p.setPen(Qt::white);
        p.drawText(corner + QPoint(0, 12), QStringLiteral("%1  %2 x %3").arg(Parts[i].Hint).arg(Highlights[i].width()).arg(Highlights[i].height()));
        p.drawImage(QRect(corner + QPoint(0, 20), Highlights[i].size() * Scale), Highlights[i]);
    }
    return sheet;
}

QImage TPreviewSheets::Outlines(const QImage& Photo, const std::vector<TBoardPart>& Parts)
{
    constexpr int Scale = 2;
    QImage image = Photo.scaled(Photo.size() * Scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Outlines stay in photograph coordinates and the painter enlarges them, pen included: 0.6
    // becomes 1.2 pixels.
    p.scale(Scale, Scale);
    p.setPen(QPen(QColor(255, 40, 200), 0.6));
    p.setBrush(Qt::NoBrush);
    for (const TBoardPart& part : Parts) p.drawPath(part.OutlinePath());
    return image;
}

QImage TPreviewSheets::Hovered(const QImage& Photo, const std::vector<TBoardPart>& Parts,
                               const std::vector<QImage>& Highlights)
{
    QImage image = Photo.copy();
    QPainter p(&image);
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        QPainterPath clip = Parts[i].OutlinePath();
        // Uses the ellipse of the box, as TPartHighlight::Rim does, so the clip edge runs along
        // the middle of the rim's strokes.
        if (Parts[i].ShapeType == stEllipse) {
            clip = QPainterPath();
            clip.addEllipse(QRectF(Parts[i].Box));
        }
        // Replaces the previous part's clip rather than narrowing it.
        p.setClipPath(clip);
        p.drawImage(Parts[i].Box.topLeft(), Highlights[i]);
    }
    return image;
}
