// Pictures: change notifications, class choice on load, files of any format Qt reads, and the
// binary "Data" property.
#include <vistrel/core/WholeFile.h>
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/Filer.h>
#include "GraphicTestSupport.h"
#include <vistrel/graphics/JPEGImage.h>
#include <vistrel/graphics/Picture.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what a picture defines, as the form writer and reader would see it.
class TRecordingFiler : public TFiler {
public:
    // Ignored, since the tests only look at binary properties.
    void DefineProperty(const QString&, ReaderProc, WriterProc, bool) override {}
    void DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData,
                              BinaryWriteProc WriteData, bool HasData) override
    {
        // The parameters Name and HasData hide the members of the same name, so this-> is needed
        // for the assignment to reach the member.
        this->Name = Name;
        // Kept so that a test can call them after DefineProperties has returned; the picture that
        // defined them is still alive then.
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
    // One length byte, the class name, a four-byte little-endian size, then the file. For
    // "TBitmap" the size starts at 1 + 7 = 8, the offset the corrupt cases patch.
    d.append(char(name.size())).append(name);
    char size[4];
    qToLittleEndian(quint32(file.size()), size);
    // The explicit length of 4 is needed because small sizes contain zero bytes, which would end a
    // C string.
    return d.append(size, 4).append(file);
}

}  // namespace

// Every action starts from a picture holding a 4 x 4 white bitmap and must raise OnChange exactly
// as often as listed. Replacing the content counts once even when it is replaced by itself or by
// nothing, while a failed load or merely asking for the existing bitmap counts as no change.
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
        // Attached after the first SetGraphic, so preparing the picture is not counted.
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
    // Resizing the source must not reach the picture, which has to go on reporting the 3 columns
    // it was given.
    source->SetWidth(10);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);

    picture.LoadFromData(ReadTestFile("quadrants.jpg"));
    ASSERT_TRUE(dynamic_cast<TJPEGImage*>(picture.Graphic()));
    int changes = 0;
    picture.OnChange = [&](TPicture*) { ++changes; };
    // Asking a JPEG picture for its bitmap does not convert the image: the JPEG is dropped for an
    // empty bitmap, which counts as one change. Callers that only want to look should use Graphic.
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
    // The JPEG must come out as the very bytes that were loaded, not compressed again. An empty
    // bitmap still writes its class name with size 0; the length 12 is given because the literal
    // contains zero bytes, 1 + 7 + 4.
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
        // True for the empty bitmap as well: having a graphic decides, not whether it has pixels.
        EXPECT_TRUE(filer.HasData);
        const QByteArray data = filer.Write();
        EXPECT_EQ(data, c.expected);

        TPicture read;
        TRecordingFiler reader;
        read.DefineProperties(reader);
        // A picture without a graphic has nothing to write but must still supply the read
        // procedure, which is called next.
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
    // Claims one byte more than follows, the smallest overrun there can be.
    qToLittleEndian(quint32(bmpFile.size() + 1), tooLarge.data() + 8);
    QByteArray huge = good;
    // Close to the top of the 32-bit range, and -16 if taken as signed; the length check has to
    // refuse it either way.
    qToLittleEndian(quint32(0xFFFFFFF0), huge.data() + 8);
    const struct {
        const char* name;
        QByteArray data;
        // Errors in the framing (lengths, missing or extra bytes) raise EReadError. Once the
        // framing is sound, an unknown class or unreadable image bytes raise EInvalidGraphic.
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
        // The old graphic may be replaced only after the new one has been read completely, so the
        // 5 x 5 bitmap must survive each failure.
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
    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    QRandomGenerator random(1234);
    for (const QByteArray& file : files) {
        ASSERT_FALSE(file.isEmpty());
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = file;
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            // Every third round also cuts the file, to between 2 bytes and one less than its full
            // length, so the data is never empty.
            if (round % 3 == 0) damaged.truncate(2 + random.bounded(int(damaged.size()) - 2));
            TPicture picture;
            try {
                picture.LoadFromData(damaged);
                // A load that reports success must also have produced an image. Any other
                // exception type passes the handler below and fails the test.
                EXPECT_GT(picture.Width(), 0);
            } catch (const EInvalidGraphic&) {
            }
        }
    }
}

namespace {

// 4 x 2: opaque red, green, blue and white above a fully transparent pixel, two half-transparent
// ones and an opaque black one.
QImage AlphaImage()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 255),
                           qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0), qRgba(200, 40, 10, 128),
                           qRgba(10, 90, 250, 64), qRgba(0, 0, 0, 255)};
    // Four pixels per row: index 5, the half-transparent one, lands at (1, 1).
    for (int i = 0; i < 8; ++i) image.setPixel(i % 4, i / 4, pixels[i]);
    return image;
}

// The image with each pixel fully opaque or fully transparent.
QImage AllOrNothing(QImage image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // With the limit at 128, the pixel of alpha 128 becomes opaque and the one of alpha 64
            // transparent. The image is a by-value parameter, so the caller's copy is not changed.
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) >= 128 ? 255 : 0));
        }
    return image;
}

// Unpremultiplied, with every fully transparent pixel as transparent black: how a format may
// store a colour nobody sees is its own business.
QRgb Seen(QRgb p)
{
    return qAlpha(p) == 0 ? 0 : p;
}

void ExpectSamePixels(const QImage& expected, const QImage& actual, int tolerance)
{
    // A failed ASSERT leaves only this helper, which keeps the loops from reading outside a
    // smaller image; the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = Seen(expected.pixelColor(x, y).rgba()), a = Seen(actual.pixelColor(x, y).rgba());
            const int want[] = {qRed(e), qGreen(e), qBlue(e), qAlpha(e)};
            const int got[] = {qRed(a), qGreen(a), qBlue(a), qAlpha(a)};
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c << " at " << x << "," << y;
        }
}

}  // namespace

TEST(PictureFiles, EveryFormatQtReadsIsA32BitBitmapWhoseFormDataKeepsItsAlpha)
{
    // Written by Qt's writer for the format, or (GIF: Qt only reads it) a data file of the same
    // pixels. GIF keeps only all-or-nothing transparency; WebP is read and written by a plug-in.
    const struct {
        const char* format;
        QImage image;
        // Null means the file is written here by Qt; otherwise it names a file in the test data
        // folder.
        const char* dataFile;
        int tolerance;  // per channel: premultiplied storage rounds half-transparent colours
    } cases[] = {
        {"png", AlphaImage(), nullptr, 2},
        {"gif", AllOrNothing(AlphaImage()), "alpha.gif", 0},
        {"webp", AlphaImage(), nullptr, 2},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QString path = QStringLiteral(TEST_DATA_DIR "/graphics/") + QLatin1String(c.dataFile);
        if (!c.dataFile) {
            // WebP support is an optional plug-in, so a missing writer skips the format with a
            // note instead of failing the test.
            if (!QImageWriter::supportedImageFormats().contains(c.format)) {
                std::printf("no image writer for %s here: not checked\n", c.format);
                continue;
            }
            path = dir.filePath(QStringLiteral("picture.") + QLatin1String(c.format));
            QImageWriter writer(path, c.format);
            writer.setQuality(100);  // lossless where the format has a choice
            ASSERT_TRUE(writer.write(c.image)) << writer.errorString().toStdString();
        }

        TPicture picture;
        picture.LoadFromFile(path);
        const auto* bitmap = dynamic_cast<const TBitmap*>(picture.Graphic());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
        ExpectSamePixels(c.image, bitmap->Image(), c.tolerance);

        // Stored as the standard bitmap data and read back unchanged, alpha included.
        const QByteArray data = picture.WriteData();
        EXPECT_TRUE(data.startsWith("\x07TBitmap")) << data.left(16).toStdString();
        TPicture back;
        back.ReadData(data);
        ASSERT_NE(back.Graphic(), nullptr);
        // The comparison is exact, unlike the one with the source image: the rounding has already
        // happened in the loaded bitmap, and storing it must not add more.
        EXPECT_EQ(back.Graphic()->Image(), bitmap->Image());
    }
}

TEST(PictureFiles, UnreadableFilesRaiseAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    AlphaImage().save(&png, "PNG");
    const struct {
        const char* name;
        // QByteArray() is null and QByteArray("") is empty but not null, which is how a missing
        // file is told from a file without content.
        QByteArray content;  // null: no file at all
        bool openError;      // EFOpenError, else EInvalidGraphic
    } cases[] = {
        {"missing.png", QByteArray(), true},
        {"text.png", QByteArray("not a picture at all"), false},
        {"cut.png", png.data().left(40), false},
        {"empty.gif", QByteArray(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        if (!c.content.isNull()) {
            ASSERT_EQ(WriteWholeFile(path, c.content), QString());
        }
        TPicture picture;
        picture.SetGraphic(SolidBitmap(5, 5, clWhite).get());
        // Caught by hand because both the class and the message are checked. Each case must match
        // exactly one of the two error classes.
        try {
            picture.LoadFromFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(dynamic_cast<const EFOpenError*>(&e) != nullptr, c.openError) << e.what();
            EXPECT_EQ(dynamic_cast<const EInvalidGraphic*>(&e) != nullptr, !c.openError) << e.what();
            // The message shows the path with the platform's own separators, so the expected path
            // is converted before the search.
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(path))) << e.what();
        }
        EXPECT_EQ(picture.Width(), 5);
    }
}
