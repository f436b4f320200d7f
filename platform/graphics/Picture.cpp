/*
 * Keeps one owned graphic and swaps it whole: file bytes, form data and assigned objects are each
 * turned into a complete new graphic first, and only then does Replace install it, hook its change
 * callback and notify the listener. A failed decode therefore throws before the held graphic is
 * touched. File loading picks a decoder from the leading bytes, while form data names its class.
 */
#include "Picture.h"

#include "Bitmap.h"
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/Filer.h>
#include "Graphic.h"
#include "JPEGImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

[[noreturn]] void BadData(const QString& why)
{
    throw EReadError(QStringLiteral("Invalid picture data: %1").arg(why));
}

// Far beyond the largest picture file the graphics limits let through; refused before reading.
constexpr qint64 MaxPictureFileBytes = 1LL << 30;

// Any format Qt's image readers know (PNG, GIF, WebP with its plug-in...), as a 32-bit bitmap
// with its alpha.
std::unique_ptr<TGraphic> DecodeByQt(const QByteArray& FileBytes)
{
    QBuffer buffer;
    buffer.setData(FileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) throw EInvalidGraphic(QStringLiteral("Unknown picture file format"));
    // The size is checked before the pixels are allocated, where the header tells it.
    if (const QSize size = reader.size(); size.isValid()) CheckGraphicSize(size.width(), size.height());
    const QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Invalid %1 picture: %2")
                                  .arg(QString::fromLatin1(reader.format().toUpper()), reader.errorString()));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignImage(image);
    return bitmap;
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange) OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> Value)
{
    FGraphic = std::move(Value);
    // Hooked only once installed, so the graphic's own loading raises nothing here and the
    // listener hears one change per replacement. The callback holds a bare this, so the graphic
    // must not outlive the picture, which sole ownership ensures.
    if (FGraphic) FGraphic->OnChange = [this](TGraphic*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* Value)
{
    // The clone exists before the old graphic is freed, so passing the picture's own Graphic()
    // works.
    Replace(Value ? Value->Clone() : nullptr);
}

TBitmap* TPicture::Bitmap()
{
    // Asking for a bitmap can discard a held JPEG and fire OnChange. The returned pointer dies
    // with the next replacement.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }

int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::Assign(const TPersistent* Source)
{
    if (!Source) return SetGraphic(nullptr);
    if (auto* picture = dynamic_cast<const TPicture*>(Source)) return SetGraphic(picture->Graphic());
    if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) return SetGraphic(graphic);
    TPersistent::Assign(Source);
}

void TPicture::LoadFromData(const QByteArray& FileBytes)
{
    std::unique_ptr<TGraphic> graphic;
    // BMP files start with BM and JPEG files with FF D8; anything else, empty input included, goes
    // to Qt's readers.
    if (FileBytes.startsWith("BM")) graphic = std::make_unique<TBitmap>();
    else if (FileBytes.startsWith("\xFF\xD8")) graphic = std::make_unique<TJPEGImage>();
    else return Replace(DecodeByQt(FileBytes));
    graphic->LoadFromData(FileBytes);
    Replace(std::move(graphic));
}

void TPicture::LoadFromFile(const QString& Path)
{
    QFile file(Path);
    const QString name = QDir::toNativeSeparators(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
    if (file.size() > MaxPictureFileBytes)
        throw EInvalidGraphic(QStringLiteral("%1: picture file too large (%2 bytes)").arg(name).arg(file.size()));
    const QByteArray bytes = file.readAll();
    try {
        LoadFromData(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(QStringLiteral("%1: %2").arg(name, e.Message()));
    }
}

void TPicture::DefineProperties(TFiler& Filer)
{
    Filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this, &Filer](QByteArrayView data) {
            // The view wraps the filer's memory without copying it, so a graphic that keeps the
            // bytes must make its own copy.
            ReadData(QByteArray::fromRawData(data.data(), data.size()), Filer.ReadsFileMapping());
        },
        [this] { return WriteData(); }, FGraphic != nullptr);
}

QByteArray TPicture::WriteData() const
{
    if (!FGraphic) return {};
    const QByteArray name = FGraphic->ClassName();
    const QByteArray file = FGraphic->SaveToData();
    QByteArray data;
    // The length takes one byte, so a class name may have at most 255 characters. A 7-character
    // name and 100 file bytes give 1 + 7 + 4 + 100 = 112 bytes.
    data.append(char(name.size())).append(name);
    char size[4];
    qToLittleEndian(quint32(file.size()), size);
    data.append(size, 4).append(file);
    return data;
}

void TPicture::ReadData(const QByteArray& Data, bool FromFileMapping)
{
    if (Data.isEmpty()) BadData(QStringLiteral("no class name"));
    const int nameLength = quint8(Data[0]);
    // The name and the size field must be present before either is read: a 7-byte name needs at
    // least 12 bytes.
    if (Data.size() < 1 + nameLength + 4) BadData(QStringLiteral("truncated"));
    auto graphic = TGraphic::CreateByClassName(QString::fromLatin1(Data.mid(1, nameLength)));
    const quint32 size = qFromLittleEndian<quint32>(Data.constData() + 1 + nameLength);
    const qsizetype rest = Data.size() - (1 + nameLength + 4);
    // The sizes must match exactly, so trailing bytes are refused as well as missing ones. Zero is
    // allowed and leaves the new graphic empty.
    if (size != quint64(rest))
        BadData(QStringLiteral("%1 bytes of image announced, %2 present").arg(size).arg(rest));
    // A view of the file bytes, not a copy: a picture's data can be tens of megabytes.
    if (size > 0) {
        const QByteArray file = QByteArray::fromRawData(Data.constData() + (1 + nameLength + 4), rest);
        if (FromFileMapping) graphic->LoadFromFileMapping(file);
        else graphic->LoadFromData(file);
    }
    Replace(std::move(graphic));
}
