/*
 * Builds the picture from back to front: bare surface, printing, then flat and tall parts, each
 * group on a clear layer of its own. A layer's opacity casts its shadow, so the shadow is darkened
 * into the board before the layer is drawn over it. The last step softens, lights and speckles the
 * finished picture as a whole. One fixed seed starts the random sequence and also keys the pixel
 * noise.
 */
#include "BoardPhoto.h"

#include "BoardLayout.h"
#include "BoardRandom.h"
#include "PcbSurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint64_t Seed = 0x1998'0BD0'0A7Bull;

QImage NewLayer()
{
    // A new QImage holds undefined pixels; without the fill, stray alpha would show as parts and
    // shadows.
    QImage layer(TBoardPhoto::Width, TBoardPhoto::Height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// One box-blur pass along rows then columns; three passes approach a Gaussian.
void BoxBlur(std::vector<float>& Values, int W, int H, int Radius)
{
    std::vector<float> out(Values.size());
    auto pass = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) {
                float sum = 0;
                // Clamping repeats the edge value, so the divisor holds at the borders too. With
                // Radius 1, the row 0 0 1 0 0 becomes 0 1/3 1/3 1/3 0.
                for (int k = -Radius; k <= Radius; ++k) sum += Values[at(line, std::clamp(i + k, 0, length - 1))];
                out[at(line, i)] = sum / float(2 * Radius + 1);
            }
        }
        // After the swap Values holds this pass's result, so the column pass blurs what the row
        // pass wrote.
        Values.swap(out);
    };
    pass(H, W, [W](int y, int x) { return std::size_t(y) * W + x; });
    pass(W, H, [W](int x, int y) { return std::size_t(y) * W + x; });
}

QRgb Scale(QRgb Pixel, double Factor)
{
    auto channel = [&](int v) { return std::clamp(int(std::lround(v * Factor)), 0, 255); };
    return qRgb(channel(qRed(Pixel)), channel(qGreen(Pixel)), channel(qBlue(Pixel)));
}

}  // namespace

QImage TBoardPhoto::Render(const std::vector<TBoardPart>& Parts)
{
    TBoardRandom random(Seed);
    QImage board(Width, Height, QImage::Format_RGB32);
    TPcbSurface(random).Paint(board);
    const TBoardLayout layout(Parts, random);
    {
        // The braces end this painter before the board is written again; an image takes one active
        // painter at a time.
        QPainter p(&board);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        layout.PaintPrinting(p);
    }
    QImage flat = NewLayer(), tall = NewLayer();
    {
        QPainter p(&flat);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        layout.PaintFlatParts(p);
    }
    {
        QPainter p(&tall);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        layout.PaintTallParts(p);
    }
    // Light comes from the top left: flat parts throw short soft shadows, tall ones longer.
    CastShadow(board, flat, {1, 1}, 1, 0.45);
    QPainter(&board).drawImage(0, 0, flat);
    // The flat parts are already on the board here, so tall parts shade them as well.
    CastShadow(board, tall, {2, 3}, 2, 0.62);
    QPainter(&board).drawImage(0, 0, tall);
    Photograph(board);
    return board;
}

// Darkens Target where Layer, moved by Offset, is opaque. Both must be Width x Height, and Target
// needs 32-bit pixels for the row cast. Full shade at Strength 0.45 leaves a factor of 0.55, so a
// channel of 200 becomes 110.
void TBoardPhoto::CastShadow(QImage& Target, const QImage& Layer, QPoint Offset, int Radius, double Strength)
{
    std::vector<float> shade(std::size_t(Width) * Height, 0.0f);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int sx = x - Offset.x(), sy = y - Offset.y();
            if (sx >= 0 && sy >= 0 && sx < Width && sy < Height)
                shade[std::size_t(y) * Width + x] = float(qAlpha(Layer.pixel(sx, sy))) / 255.0f;
        }
    }
    for (int pass = 0; pass < 3; ++pass) BoxBlur(shade, Width, Height, Radius);
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(Target.scanLine(y));
        for (int x = 0; x < Width; ++x) line[x] = Scale(line[x], 1.0 - Strength * shade[std::size_t(y) * Width + x]);
    }
}

void TBoardPhoto::Photograph(QImage& Image)
{
    // The loop overwrites Image, so neighbours are read from this untouched copy.
    const QImage sharp = Image.copy();
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            // A lens is a little soft: blend in a 3 x 3 neighbourhood.
            int r = 0, g = 0, b = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Weights are 4 for the centre, 2 for sides and 1 for corners, 16 in total.
                    const int w = (dx ? 1 : 2) * (dy ? 1 : 2);
                    const QRgb p = sharp.pixel(std::clamp(x + dx, 0, Width - 1), std::clamp(y + dy, 0, Height - 1));
                    r += qRed(p) * w;
                    g += qGreen(p) * w;
                    b += qBlue(p) * w;
                    weight += w;
                }
            }
            const QRgb centre = sharp.pixel(x, y);
            const double soft = 0.55;
            auto blend = [&](int sum, int own) { return own * (1 - soft) + double(sum) / weight * soft; };
            // Light falls off towards the corners and away from the lamp at the top left.
            const double u = (x - Width * 0.45) / Width, v = (y - Height * 0.42) / Height;
            // About 0.86 at the top left corner, 1.01 near the lamp and 0.58 at the bottom right.
            const double light = 1.07 - 0.55 * (u * u + v * v) - 0.07 * (double(x) / Width + double(y) / Height);
            const double grain = 5.0 * TBoardRandom::PixelNoise(x, y, Seed);
            auto channel = [&](double value, uint64_t salt) {
                // Grain is shared by the three channels and changes brightness; the salts 1 to 3
                // give each channel its own smaller colour noise.
                const double tint = 1.6 * TBoardRandom::PixelNoise(x, y, Seed + salt);
                return std::clamp(int(std::lround(value * light + grain + tint)), 0, 255);
            };
            line[x] = qRgb(channel(blend(r, qRed(centre)), 1), channel(blend(g, qGreen(centre)), 2),
                           channel(blend(b, qBlue(centre)), 3));
        }
    }
}
