#pragma once
// Small helpers shared by the graphics tests: bitmaps of one colour, test data files.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Color.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

inline std::unique_ptr<TBitmap> SolidBitmap(int w, int h, TColor colour)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas().Brush().SetColor(colour);
    b->Canvas().FillRect(Rect(0, 0, w, h));
    return b;
}

inline QByteArray ReadTestFile(const QString& name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/graphics/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

/** The colour of one pixel of an image as a TColor. */
inline TColor PixelOf(const QImage& image, int x, int y)
{
    return FromQColor(QColor(image.pixel(x, y)));
}
