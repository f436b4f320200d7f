// A form read from a file: read through a mapping whose pages are handed back as they are read,
// the same component as from the bytes, and clean errors for files that are not forms.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Component.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/forms/FormResource.h>
#include <vistrel/forms/Writer.h>
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Picture.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

qint64 MappedResidentKb(const QString& Path);

class TPictureHolder : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(TPicture* Picture READ Picture)
public:
    explicit TPictureHolder(TComponent* Owner) : TComponent(Owner) {}
    TPicture* Picture() const { return FPicture.get(); }
    // Once everything is read, while the reader still holds the file: how much of it is resident.
    void Loaded() override
    {
        TComponent::Loaded();
        if (!WatchedFile.isEmpty()) ResidentAtLoaded = MappedResidentKb(WatchedFile);
    }
    inline static QString WatchedFile;
    inline static qint64 ResidentAtLoaded = -1;

private:
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
};

// A 24-bit picture whose every row differs (bands of rows handed back too early or too late
// would show), Height rows stored bottom-up as BMP writes them.
QImage Stripes(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) image.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return image;
}

QByteArray FormOf(const QImage& Image)
{
    TPictureHolder root(nullptr);
    root.SetName(QStringLiteral("Holder1"));
    TBitmap bitmap;
    bitmap.AssignImage(Image);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetPixelFormat(pf24bit);
    root.Picture()->Assign(&bitmap);
    TWriter writer;
    writer.WriteRootComponent(&root);
    return writer.Data();
}

// Of a mapping of the file Path in this process, the resident kilobytes; -1 when none is found.
qint64 MappedResidentKb(const QString& Path)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    const QByteArray file = Path.toLocal8Bit();
    bool inside = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.isEmpty() && !line.contains(':')) continue;
        if (line.endsWith(file)) inside = true;
        else if (inside && line.startsWith("Rss:")) return line.mid(4).trimmed().split(' ')[0].toLongLong();
    }
    return -1;
}

class FormFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterClass<TPictureHolder>(); }
    QString Write(const QString& Name, const QByteArray& Data)
    {
        const QString path = Dir.filePath(Name);
        EXPECT_EQ(WriteWholeFile(path, Data), QString());
        return path;
    }
    QTemporaryDir Dir;
};

TEST_F(FormFile, PictureReadsAsFromTheBytes)
{
    // Heights around the decoder's bands of 64 rows; rows of an odd byte count, so that bands
    // end inside pages.
    for (const int height : {1, 63, 64, 65, 200}) {
        SCOPED_TRACE(height);
        const QImage image = Stripes(333, height);
        TPictureHolder read(nullptr);
        ReadFormResource(&read, Write(QStringLiteral("stripes.dfm"), FormOf(image)));
        ASSERT_TRUE(read.Picture()->Graphic());
        EXPECT_EQ(read.Picture()->Graphic()->Image().convertToFormat(QImage::Format_RGB32), image);
    }
}

TEST_F(FormFile, PicturesBytesAreNotKeptOnceRead)
{
    // 3000 x 2000: 18 MB of BMP bytes, all read by the time Loaded runs; kept, they would
    // stay resident beside the 24 MB picture until the read ends.
    const QImage image = Stripes(3000, 2000);
    const QString path = Write(QStringLiteral("large.dfm"), FormOf(image));
    TPictureHolder read(nullptr);
    TPictureHolder::WatchedFile = path;
    ReadFormResource(&read, path);
    TPictureHolder::WatchedFile.clear();
    if (TPictureHolder::ResidentAtLoaded < 0) GTEST_SKIP() << "the file's mapping is not to be seen";
    EXPECT_LT(TPictureHolder::ResidentAtLoaded, QFile(path).size() / 1024 / 4);
    ASSERT_TRUE(read.Picture()->Graphic());
    EXPECT_EQ(read.Picture()->Graphic()->Image().pixel(2999, 1999), image.pixel(2999, 1999));
}

TEST_F(FormFile, BitmapDecodedFromAMappingHandsItsRowsBack)
{
    // The decoder's own part: the rows go back band by band as they are converted, so that the
    // stored rows and the picture never take their whole memory together.
    const QImage image = Stripes(3000, 2000);
    TBitmap source;
    source.AssignImage(image);
    source.SetPixelFormat(pf24bit);
    const QString path = Write(QStringLiteral("large.bmp"), source.SaveToData());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const uchar* mapped = file.map(0, file.size());
    ASSERT_TRUE(mapped);
    TBitmap read;
    read.LoadFromFileMapping(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()));
    const qint64 resident = MappedResidentKb(path);
    if (resident < 0) GTEST_SKIP() << "the file's mapping is not to be seen";
    // The system may map a few pages around each one read (fault-around) back in.
    EXPECT_LT(resident, file.size() / 1024 / 4);
    EXPECT_EQ(read.Image().convertToFormat(QImage::Format_RGB32), image);
}

TEST_F(FormFile, WhatIsNoFormFailsCleanly)
{
    const QByteArray good = FormOf(Stripes(40, 30));
    struct Case {
        const char* what;
        QByteArray data;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"not a form", QByteArray("plain text, not a form")},
        {"cut inside the picture", good.left(good.size() / 2)},
        {"cut before the end", good.left(good.size() - 2)},
    };
    for (const Case& k : cases) {
        TPictureHolder read(nullptr);
        EXPECT_THROW(ReadFormResource(&read, Write(QStringLiteral("bad.dfm"), k.data)), EReadError) << k.what;
    }
    // Paths that hold no file to read: refused, not waited on or read without end.
    for (const QString& path : {Dir.filePath(QStringLiteral("missing.dfm")), Dir.path(), QStringLiteral("/dev/zero")}) {
        TPictureHolder read(nullptr);
        EXPECT_THROW(ReadFormResource(&read, path), EReadError) << qPrintable(path);
    }
}

}  // namespace

#include "FormFileTest.moc"
