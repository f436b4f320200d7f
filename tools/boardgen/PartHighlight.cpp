#include "PartHighlight.h"

#include "Shading.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor Glow(255, 214, 64);
const QColor RimLight(255, 250, 214);

}  // namespace

QImage TPartHighlight::Render(const QImage& Photo, const TBoardPart& Part)
{
    QImage image = Crop(Photo, Part.Box);
    Brighten(image);
    Rim(image, Part);
    return image;
}

QImage TPartHighlight::Crop(const QImage& Photo, const QRect& Box)
{
    QImage crop(Box.size(), QImage::Format_RGB32);
    for (int y = 0; y < Box.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(crop.scanLine(y));
        for (int x = 0; x < Box.width(); ++x)
            line[x] = Photo.pixel(std::clamp(Box.x() + x, 0, Photo.width() - 1),
                                  std::clamp(Box.y() + y, 0, Photo.height() - 1));
    }
    return crop;
}

void TPartHighlight::Brighten(QImage& Image)
{
    // Lift the shadows most so dark plastic still reads, then wash the part with the glow.
    for (int y = 0; y < Image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = 0; x < Image.width(); ++x) {
            auto channel = [](int own, int glow) {
                const double lifted = 255.0 * std::pow(own / 255.0, 0.72);
                return std::clamp(int(std::lround(lifted * 0.84 + glow * 0.16 + 10)), 0, 255);
            };
            const QRgb p = line[x];
            line[x] = qRgb(channel(qRed(p), Glow.red()), channel(qGreen(p), Glow.green()),
                           channel(qBlue(p), Glow.blue()));
        }
    }
}

void TPartHighlight::Rim(QImage& Image, const TBoardPart& Part)
{
    // The control cuts the picture to the outline, so only the inner half of each stroke shows:
    // wide faint strokes become a glow fading inwards, the narrow one a bright edge.
    QPainterPath outline = Part.OutlinePath().translated(-Part.Box.topLeft());
    if (Part.ShapeType == stEllipse) {
        outline = QPainterPath();
        outline.addEllipse(QRectF(0, 0, Part.Box.width(), Part.Box.height()));
    }
    QPainter p(&Image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (const auto& [width, alpha] : {std::pair{11.0, 40}, {7.0, 60}, {4.0, 90}})
        p.strokePath(outline, QPen(WithAlpha(Glow, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(outline, QPen(RimLight, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
