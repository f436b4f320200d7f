// Pictures: change notifications, class choice on load, and the binary "Data" property.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/Filer.h>
#include "GraphicTestSupport.h"
#include <vistrel/graphics/JPEGImage.h>
#include <vistrel/graphics/Picture.h>

#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what a picture defines, as the form writer and reader would see it.
class TRecordingFiler : public TFiler {
public:
    void DefineProperty(const QString&, ReaderProc, WriterProc, bool) override {}
    void DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData,
                              BinaryWriteProc WriteData, bool HasData) override
    {
        this->Name = Name;
        Read = std::move(ReadData);
        Write = std::move(WriteData);
        this->HasData = HasData;
    }
    QString Name;
    BinaryReadProc Read;
    BinaryWriteProc Write;
    bool HasData = false;
};

QByteArray SizePrefixed(const QByteArray& name, const QByteArray& file)
{
    QByteArray d;
    d.append(char(name.size())).append(name);
    char size[4];
    qToLittleEndian(quint32(file.size()), size);
    return d.append(size, 4).append(file);
}

}  // namespace

TEST(Picture, OnChangeFollowsEveryChangeOfContent)
{
    const QByteArray jpegFile = ReadTestFile("quadrants.jpg");
    ASSERT_FALSE(jpegFile.isEmpty());
    const struct {
        const char* name;
        std::function<void(TPicture&)> act;
        int changes;
    } cases[] = {
        {"assign a picture", [](TPicture& p) { TPicture o; o.SetGraphic(SolidBitmap(1, 1, clRed).get()); p.Assign(&o); }, 1},
        {"assign an empty picture", [](TPicture& p) { TPicture o; p.Assign(&o); }, 1},
        {"assign itself", [](TPicture& p) { p.Assign(&p); }, 1},
        {"assign a graphic", [](TPicture& p) { p.Assign(SolidBitmap(1, 1, clRed).get()); }, 1},
        {"set graphic", [](TPicture& p) { p.SetGraphic(SolidBitmap(2, 2, clRed).get()); }, 1},
        {"set no graphic", [](TPicture& p) { p.SetGraphic(nullptr); }, 1},
        {"load a file", [&](TPicture& p) { p.LoadFromData(jpegFile); }, 1},
        {"failed load", [](TPicture& p) { EXPECT_THROW(p.LoadFromData("BMxx"), EInvalidGraphic); }, 0},
        {"resize the graphic", [](TPicture& p) { p.Graphic()->SetWidth(9); }, 1},
        {"draw on the graphic", [](TPicture& p) { p.Bitmap()->Canvas().FillRect(Rect(0, 0, 2, 2)); }, 1},
        {"graphic made transparent", [](TPicture& p) { p.Graphic()->SetTransparent(true); }, 1},
        {"bitmap of a bitmap picture", [](TPicture& p) { p.Bitmap(); }, 0},
        {"read data", [](TPicture& p) { p.ReadData(p.WriteData()); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        picture.SetGraphic(SolidBitmap(4, 4, clWhite).get());
        int changes = 0;
        picture.OnChange = [&](TPicture* sender) { EXPECT_EQ(sender, &picture); ++changes; };
        c.act(picture);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(Picture, HoldsCopiesAndReplacesANonBitmapOnBitmap)
{
    auto source = SolidBitmap(3, 2, clRed);
    TPicture picture;
    EXPECT_EQ(picture.Width(), 0);
    picture.SetGraphic(source.get());
    source->SetWidth(10);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);

    picture.LoadFromData(ReadTestFile("quadrants.jpg"));
    ASSERT_TRUE(dynamic_cast<TJPEGImage*>(picture.Graphic()));
    int changes = 0;
    picture.OnChange = [&](TPicture*) { ++changes; };
    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), bitmap);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(changes, 1);
    TPen pen;
    EXPECT_THROW(picture.Assign(&pen), EConvertError);
}

TEST(Picture, DataRoundTripsEachGraphicClass)
{
    const QByteArray jpegFile = ReadTestFile("quadrants.jpg");
    auto bitmap = SolidBitmap(3, 2, clPurple);
    TBitmap emptyBitmap;
    TJPEGImage jpeg;
    jpeg.LoadFromData(jpegFile);
    const struct {
        const char* name;
        const TGraphic* graphic;
        QByteArray expected;
    } cases[] = {
        {"bitmap", bitmap.get(), SizePrefixed("TBitmap", bitmap->SaveToData())},
        {"empty bitmap", &emptyBitmap, QByteArray("\x07TBitmap\0\0\0\0", 12)},
        {"jpeg", &jpeg, SizePrefixed("TJPEGImage", jpegFile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        picture.SetGraphic(c.graphic);
        TRecordingFiler filer;
        picture.DefineProperties(filer);
        EXPECT_EQ(filer.Name, "Data");
        EXPECT_TRUE(filer.HasData);
        const QByteArray data = filer.Write();
        EXPECT_EQ(data, c.expected);

        TPicture read;
        TRecordingFiler reader;
        read.DefineProperties(reader);
        EXPECT_FALSE(reader.HasData);
        reader.Read(data);
        ASSERT_TRUE(read.Graphic());
        EXPECT_STREQ(read.Graphic()->ClassName(), c.graphic->ClassName());
        EXPECT_EQ(read.Graphic()->Image(), c.graphic->Image());
    }
}

TEST(Picture, CorruptDataFailsCleanlyAndKeepsThePicture)
{
    const QByteArray bmpFile = SolidBitmap(2, 2, clRed)->SaveToData();
    const QByteArray good = SizePrefixed("TBitmap", bmpFile);
    QByteArray tooLarge = good;
    qToLittleEndian(quint32(bmpFile.size() + 1), tooLarge.data() + 8);
    QByteArray huge = good;
    qToLittleEndian(quint32(0xFFFFFFF0), huge.data() + 8);
    const struct {
        const char* name;
        QByteArray data;
        bool graphicError;  // EInvalidGraphic, else EReadError
    } cases[] = {
        {"nothing", QByteArray(), false},
        {"name longer than the data", QByteArray("\x20TBit"), false},
        {"no size", QByteArray("\x07TBitmap"), false},
        {"size beyond the data", tooLarge, false},
        {"absurd size", huge, false},
        {"bytes after the image", good + "x", false},
        {"unknown class", SizePrefixed("TPngImage", bmpFile), true},
        {"corrupt bitmap", SizePrefixed("TBitmap", bmpFile.left(20) + QByteArray(20, '\0')), true},
        {"corrupt jpeg", SizePrefixed("TJPEGImage", QByteArray("\xFF\xD8\xFF")), true},
        {"jpeg bytes as a bitmap", SizePrefixed("TBitmap", ReadTestFile("quadrants.jpg")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        picture.SetGraphic(SolidBitmap(5, 5, clWhite).get());
        if (c.graphicError) EXPECT_THROW(picture.ReadData(c.data), EInvalidGraphic);
        else EXPECT_THROW(picture.ReadData(c.data), EReadError);
        EXPECT_EQ(picture.Width(), 5);
    }
}

TEST(Picture, DamagedFilesLoadOrFailWithTheGraphicsError)
{
    // Deterministic damage to real files: bytes overwritten, files cut. Each load either
    // succeeds or raises EInvalidGraphic; anything else (a crash, another error) fails.
    auto bitmap = SolidBitmap(9, 7, clTeal);
    bitmap->Canvas().SetPixel(3, 3, clRed);
    const QByteArray files[] = {bitmap->SaveToData(), ReadTestFile("quadrants.jpg"),
                                ReadTestFile("progressive.jpg"), ReadTestFile("cmyk.jpg")};
    QRandomGenerator random(1234);
    for (const QByteArray& file : files) {
        ASSERT_FALSE(file.isEmpty());
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = file;
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            if (round % 3 == 0) damaged.truncate(2 + random.bounded(int(damaged.size()) - 2));
            TPicture picture;
            try {
                picture.LoadFromData(damaged);
                EXPECT_GT(picture.Width(), 0);
            } catch (const EInvalidGraphic&) {
            }
        }
    }
}
