#include "Bitmap.h"

#include "Canvas.h"
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/FilePages.h>
#include "Picture.h"

#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Just pf32bit carries alpha, premultiplied; the other formats share opaque RGB32. Both use 4
// bytes per pixel, which Resize and SaveToData depend on.
QImage::Format FormatFor(TPixelFormat pf)
{
    return pf == pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

[[noreturn]] void Corrupt(const QString& why)
{
    throw EInvalidGraphic(QStringLiteral("Invalid bitmap: %1").arg(why));
}

// The file and info headers, zero-padded when the file is shorter (sizes are checked apart).
struct BmpHeader {
    std::array<uchar, 14 + 40> bytes {};
    explicit BmpHeader(const QByteArray& file)
    {
        // Copies no more than the file has: a 26-byte file fills bytes 0 to 25, and fields beyond
        // them read as zero.
        std::memcpy(bytes.data(), file.constData(), std::min<size_t>(file.size(), bytes.size()));
    }
    quint32 U32(int at) const { return qFromLittleEndian<quint32>(bytes.data() + at); }
    quint16 U16(int at) const { return qFromLittleEndian<quint16>(bytes.data() + at); }
};

// Checks a BMP file's headers against its length before any pixel memory is allocated, and
// returns its bits per pixel.
int CheckBmpHeader(const QByteArray& b)
{
    // 26 bytes are the 14-byte file header plus the smallest info header of 12.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') Corrupt(QStringLiteral("not a BMP file"));
    const BmpHeader h(b);
    const quint32 offBits = h.U32(10), infoSize = h.U32(14);
    // The 12-byte header stores width and height in 16 bits, so its fields sit at other offsets
    // and it has no compression field.
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108
        && infoSize != 124)
        Corrupt(QStringLiteral("unknown header size %1").arg(infoSize));
    if (b.size() < qint64(14 + infoSize)) Corrupt(QStringLiteral("truncated header"));
    const qint64 width = core ? h.U16(18) : qint32(h.U32(18));
    // A negative height means rows stored top-down. Holding it in 64 bits lets std::abs handle
    // even -2147483648.
    const qint64 height = core ? h.U16(20) : qint32(h.U32(22));
    const int planes = core ? h.U16(22) : h.U16(26);
    const int bits = core ? h.U16(24) : h.U16(28);
    const quint32 compression = core ? 0 : h.U32(30);
    if (width <= 0 || height == 0) Corrupt(QStringLiteral("no pixels"));
    CheckGraphicSize(width, std::abs(height));
    if (planes != 1) Corrupt(QStringLiteral("%1 planes").arg(planes));
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24
        || bits == 32;
    // Run-length coding is tied to its depth, 1 to 8 bits and 2 to 4 bits; 3 means bit masks, for
    // 16 or 32 bits.
    const bool knownCompression = compression == 0 || (compression == 1 && bits == 8)
        || (compression == 2 && bits == 4) || (compression == 3 && (bits == 16 || bits == 32));
    if (!knownDepth || !knownCompression)
        Corrupt(QStringLiteral("unsupported format (%1 bits, compression %2)")
                    .arg(bits)
                    .arg(compression));
    if (offBits < 14 + infoSize || offBits >= quint32(b.size()))
        Corrupt(QStringLiteral("pixel data outside the file"));
    // Run-length data has no length that follows from the size, so that case is left to the
    // decoder. Otherwise rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 * 4 = 12 bytes.
    if (compression == 0 || compression == 3) {
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        if (offBits + rowBytes * std::abs(height) > b.size())
            Corrupt(QStringLiteral("truncated pixel data"));
    }
    return bits;
}

// A depth of 16 has no case of its own and becomes pfDevice.
TPixelFormat PixelFormatOfDepth(int bits)
{
    switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
    }
}

// A 32-bit BMP without bit masks keeps its alpha in each pixel's fourth byte, which the
// decoder drops; all-zero fourth bytes are mere padding of an opaque picture. Called only for
// files CheckBmpHeader accepted, so every row lies inside the file.
QImage WithStoredAlpha(const QImage& Decoded, const QByteArray& File)
{
    const BmpHeader h(File);
    if (h.U32(14) == 12 || h.U16(28) != 32 || h.U32(30) != 0) return Decoded;
    const quint32 offBits = h.U32(10);
    const bool bottomUp = qint32(h.U32(22)) > 0;
    const int w = Decoded.width(), rows = Decoded.height();
    const qint64 rowBytes = qint64(w) * 4;
    auto fileRow = [&](int y) {
        return reinterpret_cast<const uchar*>(File.constData()) + offBits
            + (bottomUp ? rows - 1 - y : y) * rowBytes;
    };
    bool anyAlpha = false;
    for (int y = 0; y < rows && !anyAlpha; ++y)
        for (int x = 0; x < w && !anyAlpha; ++x) anyAlpha = fileRow(y)[4 * x + 3] != 0;
    if (!anyAlpha) return Decoded;
    QImage withAlpha = Decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(withAlpha.scanLine(y));
        const uchar* in = fileRow(y);
        for (int x = 0; x < w; ++x) line[x] = qRgba(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]);
    }
    return withAlpha;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels a step: sixteen bytes in, each pixel's three moved into its own four with the
// alpha byte set. Only where the processor has the byte shuffle (every x86-64 made since 2008).
__attribute__((target("ssse3"))) int Put24BitPixelsByFour(const uchar* In, QRgb* Out, int Width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 6 <= Width; x += 4) {  // the sixteen bytes read end within the row's pixels
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + x), _mm_or_si128(_mm_shuffle_epi8(in, spread), opaque));
    }
    return x;
}

int Put24BitPixelsFast(const uchar* In, QRgb* Out, int Width)
{
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    return shuffle ? Put24BitPixelsByFour(In, Out, Width) : 0;
}
#else
int Put24BitPixelsFast(const uchar*, QRgb*, int) { return 0; }
#endif

// One stored row of a 24-bit BMP as RGB32 pixels: each pixel's three bytes (blue, green, red)
// are the low three bytes of its RGB32 value.
void Put24BitRow(const uchar* In, QRgb* Out, int Width)
{
    int x = Put24BitPixelsFast(In, Out, Width);
    for (; x + 1 < Width; ++x) {
        quint32 v;
        std::memcpy(&v, In + 3 * x, 4);  // the fourth byte is the next pixel's: replaced below
        Out[x] = qFromLittleEndian(v) | 0xFF000000u;
    }
    const uchar* last = In + 3 * x;
    Out[x] = qRgb(last[2], last[1], last[0]);  // no byte read past the row
}

// An uncompressed 24-bit BMP read in one pass over its rows, the same image Qt's decoder
// makes from it, in a third of its time (the decoder converts pixel by pixel through a device;
// Qt's one-call format conversion spreads over threads at twice the processor time). Null for
// any other kind of file, and where the decoder's allocation limit would refuse the picture
// (or memory runs out), so that the decoder gives those its own answer. Called only for files
// CheckBmpHeader accepted, so every row lies inside the file. With ReleaseRows (File lies in
// a file's mapping) the rows are handed back a band at a time once converted: the stored
// rows and the picture never take their whole memory together.
QImage Decoded24BitRows(const QByteArray& File, bool ReleaseRows)
{
    const BmpHeader h(File);
    if (h.U32(14) != 40 || h.U16(28) != 24 || h.U32(30) != 0) return {};
    const qint32 width = qint32(h.U32(18)), storedHeight = qint32(h.U32(22));
    const int height = int(std::abs(qint64{storedHeight}));
    const qint64 limit = qint64{QImageReader::allocationLimit()} << 20;
    if (limit > 0 && qint64{width} * height * 4 > limit) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const qsizetype rowBytes = (qsizetype{width} * 24 + 31) / 32 * 4;
    const auto* rows = reinterpret_cast<const uchar*>(File.constData()) + h.U32(10);
    constexpr int Band = 64;
    for (int y = 0; y < height; ++y) {
        const int stored = storedHeight > 0 ? height - 1 - y : y;  // positive: bottom-up
        Put24BitRow(rows + stored * rowBytes, reinterpret_cast<QRgb*>(image.scanLine(y)), width);
        if (ReleaseRows && (y % Band == Band - 1 || y == height - 1)) {
            const int first = storedHeight > 0 ? stored : stored - y % Band;  // the band's lowest stored row
            ReleaseFilePages(QByteArrayView(rows + qsizetype{first} * rowBytes, qsizetype{y % Band + 1} * rowBytes));
        }
    }
    image.setDotsPerMeterX(qint32(h.U32(38)));
    image.setDotsPerMeterY(qint32(h.U32(42)));
    return image;
}

void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }

void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

// Negative sizes count as 0, and an unchanged size does nothing, not even a notification.
void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height()) return;
    CheckGraphicSize(AWidth, AHeight);
    Resize(AWidth, AHeight);
    Changed();
}

void TBitmap::Resize(int AWidth, int AHeight)
{
    // Stored even when one side is 0 and there is no raster: from empty, a width of 10 gives 10 x
    // 0, and a height of 5 then allocates 10 x 5.
    FWidth = AWidth;
    FHeight = AHeight;
    if (AWidth == 0 || AHeight == 0) {
        FImage = QImage();
        return;
    }
    QImage next(AWidth, AHeight, FormatFor(FPixelFormat));
    if (next.isNull()) throw EInvalidGraphic(QStringLiteral("Out of memory for a bitmap"));
    // Areas that the old raster does not cover become opaque white.
    next.fill(0xFFFFFFFFu);
    const int rows = std::min(AHeight, FImage.height());
    const int bytes = std::min(AWidth, FImage.width()) * 4;
    for (int y = 0; y < rows && bytes > 0; ++y)
        std::memcpy(next.scanLine(y), FImage.constScanLine(y), bytes);
    FImage = std::move(next);
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FPixelFormat) return;
    FPixelFormat = Value;
    // Switching between two formats without alpha, such as pf24bit and pf8bit, leaves the pixels
    // untouched.
    if (!FImage.isNull() && FImage.format() != FormatFor(Value))
        FImage = FImage.convertToFormat(FormatFor(Value));
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas) {
        // The canvas is created on first use and holds the address of the FImage member, so FImage
        // may be given a new raster but this object must stay where it is.
        FCanvas = std::make_unique<TCanvas>(&FImage);
        FCanvas->OnChange = [this] { Changed(); };
    }
    return *FCanvas;
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode) return;
    FTransparentMode = Value;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (FImage.isNull()) return clDefault;
    // In automatic mode the bottom left pixel gives the colour.
    return FromQColor(QColor(FImage.pixel(0, FImage.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    // Setting a colour also fixes the mode; clDefault returns to automatic.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

std::optional<QRgb> TBitmap::TransparentKey() const
{
    if (FImage.isNull()) return std::nullopt;
    // QColor::rgb yields full alpha, so a comparison against pixels has to take that into account.
    return ToQColor(TransparentColor()).rgb();
}

void TBitmap::LoadFromData(const QByteArray& FileBytes) { Load(FileBytes, false); }

void TBitmap::LoadFromFileMapping(const QByteArray& FileBytes) { Load(FileBytes, true); }

void TBitmap::Load(const QByteArray& FileBytes, bool FromFileMapping)
{
    const int bits = CheckBmpHeader(FileBytes);
    QImage decoded = Decoded24BitRows(FileBytes, FromFileMapping);
    if (decoded.isNull() && (!decoded.loadFromData(FileBytes, "BMP") || decoded.isNull()))
        Corrupt(QStringLiteral("the pixel data cannot be read"));
    FPixelFormat = PixelFormatOfDepth(bits);
    TakeRaster(WithStoredAlpha(decoded, FileBytes));
    Changed();
}

void TBitmap::AssignImage(const QImage& Image)
{
    if (!Image.isNull()) CheckGraphicSize(Image.width(), Image.height());
    // Set before TakeRaster so that the image's alpha survives the conversion.
    FPixelFormat = pf32bit;
    TakeRaster(Image);
    Changed();
}

// Writes 32 bits per pixel for pf32bit and 24 for the other formats, whatever depth they name. An
// empty bitmap gives an empty array.
QByteArray TBitmap::SaveToData() const
{
    if (FImage.isNull()) return {};
    const int w = FImage.width(), h = FImage.height();
    const int bytesPerPixel = FPixelFormat == pf32bit ? 4 : 3;
    // Rounds a row up to 4 bytes: 5 pixels of 3 bytes are 15, stored as 16. The padding is already
    // zero from the array's fill.
    const int rowBytes = (w * bytesPerPixel + 3) / 4 * 4;
    const int offBits = 14 + 40;
    QByteArray b(offBits + qint64(rowBytes) * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, b.size());
    Put32(b, 10, offBits);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);  // positive: rows stored bottom-up
    Put16(b, 26, 1);
    Put16(b, 28, bytesPerPixel * 8);
    Put32(b, 34, rowBytes * h);
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
        // Image row 0 goes to the last row of the file, as the positive height demands.
        auto* out = reinterpret_cast<uchar*>(b.data()) + offBits + qint64(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            // The raster is premultiplied but the file holds plain colours, the form
            // WithStoredAlpha expects.
            const QRgb p = bytesPerPixel == 4 ? qUnpremultiply(in[x]) : in[x];
            *out++ = qBlue(p);
            *out++ = qGreen(p);
            *out++ = qRed(p);
            if (bytesPerPixel == 4) *out++ = qAlpha(p);
        }
    }
    return b;
}

// Copies what Assign copies; the clone gets a canvas of its own when one is asked for.
std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(this);
    return copy;
}

// Replaces the raster, converted to the format FPixelFormat asks for. A null source empties the
// bitmap and makes both sizes 0.
void TBitmap::TakeRaster(const QImage& Source)
{
    if (Source.isNull()) FImage = QImage();
    else FImage = Source.convertToFormat(FormatFor(FPixelFormat));
    FWidth = FImage.width();
    FHeight = FImage.height();
}

// Brings format and size back in line with what FImage holds now. A size such as 10 x 0 without a
// raster is kept, as the reset needs both sides positive.
void TBitmap::AdoptRaster()
{
    if (!FImage.isNull() && FImage.format() != FormatFor(FPixelFormat))
        FImage = FImage.convertToFormat(FormatFor(FPixelFormat));
    // A raster replaced by none leaves no pixels: nothing of the old size remains.
    if (FImage.isNull() && FWidth > 0 && FHeight > 0) FWidth = FHeight = 0;
    if (!FImage.isNull()) {
        FWidth = FImage.width();
        FHeight = FImage.height();
    }
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        // Assigning a bitmap to itself changes nothing but still notifies.
        if (bitmap == this) return Changed();
        // QImage shares its pixels until one side writes, so this copy is cheap and later drawing
        // does not reach the source.
        FImage = bitmap->FImage;
        FWidth = bitmap->FWidth;
        FHeight = bitmap->FHeight;
        FPixelFormat = bitmap->FPixelFormat;
        FTransparent = bitmap->FTransparent;
        FTransparentMode = bitmap->FTransparentMode;
        FTransparentColor = bitmap->FTransparentColor;
    } else if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        // Other graphics arrive as opaque 24-bit pictures, and the transparency settings here stay
        // as they are.
        FPixelFormat = pf24bit;
        TakeRaster(graphic->Image());
    } else if (auto* picture = dynamic_cast<const TPicture*>(Source)) {
        // A picture stands for its graphic, and that inner call does the notifying. A picture
        // without one empties the bitmap, as a null Source does.
        if (picture->Graphic()) return Assign(picture->Graphic());
        TakeRaster(QImage());
    } else if (!Source) {
        TakeRaster(QImage());
    } else {
        return TGraphic::Assign(Source);
    }
    Changed();
}
