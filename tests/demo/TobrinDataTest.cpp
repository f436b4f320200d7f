// The demo window's data as read from its form: the ten outlines, the pictures' formats and
// sizes, the photograph's encoding, and that writing it back stores only what the variant has.
#include <vistrel/stream/FormText.h>
#include <vistrel/graphics/JPEGImage.h>
#include "TobrinWindow.h"
#include <vistrel/forms/Writer.h>

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <map>

using namespace demo;

namespace {

struct Outline {
    const char* hint;
    const char* name;
    TSpotShapeType shape;
    QRect box;
    TPoints vertices;  // for the battery, its first three
};

const std::vector<Outline>& Outlines()
{
    static const std::vector<Outline> table{
        {"PS/2 keyboard and mouse connector", "PS2", stPolygon, {374, 4, 25, 32},
         {{374, 4}, {377, 35}, {399, 36}, {398, 9}, {395, 4}}},
        {"USB connectors", "USB", stPolygon, {346, 6, 30, 30}, {{346, 7}, {347, 36}, {376, 36}, {373, 6}, {346, 7}}},
        {"Parallel and serial port", "", stPolygon, {255, 1, 86, 43}, {{255, 1}, {341, 1}, {341, 44}, {255, 44}}},
        {"Memory slots", "", stPolygon, {200, 178, 202, 42}, {{200, 178}, {402, 178}, {402, 220}, {200, 220}}},
        {"PCI slots", "", stPolygon, {74, 61, 94, 115}, {{74, 61}, {168, 61}, {168, 176}, {74, 176}}},
        {"ISA slots", "", stPolygon, {1, 37, 73, 189}, {{1, 37}, {74, 37}, {74, 226}, {1, 226}}},
        {"BX Chipset", "", stPolygon, {264, 121, 53, 53}, {{266, 125}, {317, 121}, {317, 174}, {264, 174}}},
        {"SLOT 1 CPU connector", "", stPolygon, {205, 87, 185, 21}, {{205, 87}, {390, 87}, {390, 108}, {205, 108}}},
        {"HD and floppy connectors", "", stPolygon, {196, 224, 81, 38}, {{196, 224}, {277, 224}, {277, 262}, {196, 262}}},
        {"Battery", "", stEllipse, {136, 189, 30, 28}, {{136, 203}, {136, 195.268013502369}, {142.715728752538, 189}}},
    };
    return table;
}

// Reads the JPEG header up to its first scan: frame type, precision, size, components and their
// sampling factors, and whether a JFIF segment came first.
struct JpegHeader {
    bool jfif = false;
    int frame = -1;  // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0, width = 0, height = 0;
    std::vector<int> sampling;  // per component, horizontal * 16 + vertical
};

JpegHeader ReadJpegHeader(const QByteArray& Data)
{
    JpegHeader h;
    const auto* d = reinterpret_cast<const uchar*>(Data.constData());
    qsizetype at = 2;  // after the start-of-image marker
    while (at + 4 <= Data.size() && d[at] == 0xFF) {
        const int marker = d[at + 1];
        const int length = qFromBigEndian<quint16>(d + at + 2);
        const uchar* body = d + at + 4;
        if (at + 2 + length > Data.size()) break;
        if (marker == 0xE0 && h.frame < 0 && length >= 7 && memcmp(body, "JFIF\0", 5) == 0) h.jfif = true;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            h.frame = marker;
            h.precision = body[0];
            h.height = qFromBigEndian<quint16>(body + 1);
            h.width = qFromBigEndian<quint16>(body + 3);
            for (int c = 0; c < body[5]; ++c) h.sampling.push_back(body[6 + 3 * c + 1]);
        }
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return h;
}

}  // namespace

TEST(TobrinData, TenPartsWithTheirOutlines)
{
    TobrinWindow w;
    THotSpots& spots = *w.C->HotSpots();
    ASSERT_EQ(spots.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const Outline& o = Outlines()[static_cast<std::size_t>(i)];
        const THotSpot& s = *spots.Items(i);
        SCOPED_TRACE(o.hint);
        EXPECT_EQ(s.Hint(), QLatin1String(o.hint));
        EXPECT_EQ(s.Name(), QLatin1String(o.name));
        EXPECT_EQ(s.ShapeType(), o.shape);
        EXPECT_EQ(s.GetBounds(), o.box);
        EXPECT_EQ(s.ID(), 0);
        EXPECT_EQ(s.Angle(), 0);
        EXPECT_TRUE(s.Clipped());
        EXPECT_FALSE(s.Down());
        EXPECT_FALSE(s.ShowClick());
        const TPoints& v = s.GetPoints();
        ASSERT_EQ(v.size(), o.shape == stEllipse ? 13u : o.vertices.size());
        for (std::size_t k = 0; k < o.vertices.size(); ++k) {
            EXPECT_NEAR(v[k].x(), o.vertices[k].x(), 1e-9) << "vertex " << k;
            EXPECT_NEAR(v[k].y(), o.vertices[k].y(), 1e-9) << "vertex " << k;
        }
    }
}

TEST(TobrinData, NoPointLiesInsideTwoParts)
{
    TobrinWindow w;
    THotSpots& spots = *w.C->HotSpots();
    for (int y = 0; y <= 265; ++y)
        for (int x = 0; x <= 400; ++x) {
            int hits = 0;
            for (int i = 0; i < spots.Count(); ++i) hits += spots.Items(i)->HitTest(x, y) != 0;
            ASSERT_LE(hits, 1) << x << ", " << y;
        }
    // PCI and ISA slots share the line x = 74.
    EXPECT_EQ(w.C->HotSpotAt(73, 100), ISA);
    EXPECT_EQ(w.C->HotSpotAt(75, 100), PCI);
}

TEST(TobrinData, HighlightPicturesAreUncompressed24BitBitmapsOfTheirBoxesSize)
{
    TobrinWindow w;
    for (int i = 0; i < 10; ++i) {
        const THotSpot& s = *w.Part(i);
        SCOPED_TRACE(s.Hint().toStdString());
        const auto* bitmap = dynamic_cast<const TBitmap*>(s.HoverImage()->Graphic());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(QSize(bitmap->Width(), bitmap->Height()), s.GetBounds().size());
        const QByteArray file = bitmap->SaveToData();
        ASSERT_GE(file.size(), 54);
        EXPECT_TRUE(file.startsWith("BM"));
        EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 24);  // bits per pixel
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 30), 0u);  // no compression
        // The hover picture, cut to the outline, is what the control shows.
        EXPECT_EQ(QSize(s.HoverClippedBitmap()->Width(), s.HoverClippedBitmap()->Height()), s.GetBounds().size());
        if (i == USB) {
            const auto* click = dynamic_cast<const TBitmap*>(s.ClickImage()->Graphic());
            ASSERT_NE(click, nullptr);
            EXPECT_TRUE(click->Empty());
        } else {
            EXPECT_EQ(s.ClickImage()->Graphic(), nullptr);
        }
        EXPECT_TRUE(s.ClickClippedBitmap()->Empty());
    }
}

TEST(TobrinData, PhotographIsABaselineJfifWith2x2LumaSampling)
{
    TobrinWindow w;
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(w.C->Picture()->Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(QSize(jpeg->Width(), jpeg->Height()), QSize(400, 265));
    EXPECT_EQ(QSize(w.C->Width(), w.C->Height()), QSize(400, 265));  // AutoSize
    const QByteArray data = jpeg->SaveToData();
    EXPECT_TRUE(data.startsWith("\xFF\xD8"));
    const JpegHeader h = ReadJpegHeader(data);
    EXPECT_TRUE(h.jfif);
    EXPECT_EQ(h.frame, 0xC0);
    EXPECT_EQ(h.precision, 8);
    EXPECT_EQ(QSize(h.width, h.height), QSize(400, 265));
    EXPECT_EQ(h.sampling, (std::vector<int>{0x22, 0x11, 0x11}));
    // Near the designed file's size: the generator picks the quality that comes closest.
    EXPECT_NEAR(data.size(), 51876, 2000);
}

namespace {

// The statements of one form text by object path ("Form1.Vistrel1"), each with its continuation
// lines, sorted: the same set in any order compares equal.
std::map<QByteArray, QList<QByteArray>> Statements(const QByteArray& Text)
{
    std::map<QByteArray, QList<QByteArray>> result;
    QList<QByteArray> path;
    QByteArray* open = nullptr;  // the statement whose continuation lines are indented deeper
    qsizetype openIndent = -1;
    for (const QByteArray& line : Text.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.isEmpty()) continue;
        const qsizetype indent = line.indexOf(t);
        if (open && indent > openIndent) {
            *open += '\n' + t;
            continue;
        }
        open = nullptr;
        if (t.startsWith("object ")) {
            path << t.mid(7, t.indexOf(':') - 7);
        } else if (t == "end") {
            path.pop_back();
        } else {
            QList<QByteArray>& list = result[path.join('.')];
            list << t;
            open = &list.back();
            openIndent = indent;
        }
    }
    for (auto& [name, list] : result) std::sort(list.begin(), list.end());
    return result;
}

// The form data the program reads, as text.
QByteArray OriginalText()
{
    QFile file(QStringLiteral(":/forms/uTobrin"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return TFormText::BinaryToText(file.readAll());
}

}  // namespace

TEST(TobrinData, WrittenBackTheControlStoresOnlyWhatTheVariantHas)
{
    TobrinWindow w;
    TWriter writer;
    writer.WriteRootComponent(w.Form.get());
    const QByteArray written = TFormText::BinaryToText(writer.Data());
    // The outline writer writes every coordinate as a float; the form holds whole numbers as
    // integers, which the reader takes alike.
    const auto again = Statements(
        QString::fromLatin1(written).replace(QRegularExpression("\\b(-?\\d+)\\.0\\b"), "\\1").toLatin1());
    const auto original = Statements(OriginalText());
    ASSERT_TRUE(original.count("Form1.Vistrel1"));
    ASSERT_TRUE(again.count("Form1.Vistrel1"));
    // The control and its hot spots, pictures and outlines included, come back statement for
    // statement: nothing more is stored than the form holds.
    EXPECT_EQ(again.at("Form1.Vistrel1").join("\n").toStdString(),
              original.at("Form1.Vistrel1").join("\n").toStdString());
    for (const char* absent : {"SelectionMode", "BlinkInterval", "Version", "Images", "HoverColor",
                               "ClickColor", "SelectedColor", "BlinkColor", "ImageIndex", "Offset",
                               "SelectedImage", "BlinkImage", "Selected =", "Blink =", "OnPaint"})
        EXPECT_FALSE(written.contains(absent)) << absent;
}
