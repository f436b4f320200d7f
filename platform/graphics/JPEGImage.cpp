#include "JPEGImage.h"

#include <vistrel/core/Exceptions.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace {

// libjpeg reports errors through error_exit, which by default ends the process: jump back
// to the decoder instead. Warnings (such as data ending early) are treated as errors too, so
// a truncated or damaged file is refused rather than shown half grey.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level < 0) OnError(info);
}

struct Decompressor {
    jpeg_decompress_struct info {};
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

constexpr J_COLOR_SPACE NativeRgb32 =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// CMYK as stored by most writers (Adobe marker) is inverted: 255 means no ink.
void CmykRowToRgb32(const uchar* in, QRgb* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Decodes into Image; returns false with Message set when libjpeg reports a fault. Kept free of
// C++ objects with destructors between setjmp and the calls that may jump.
bool Decode(jpeg_decompress_struct& info, ErrorManager& err, const QByteArray& bytes,
            QImage& image, QByteArray& rowBuffer, QString& message)
{
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    if (setjmp(err.jump)) {
        message = QString::fromLatin1(err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : NativeRgb32;
    CheckGraphicSize(info.image_width, info.image_height);  // before any pixel memory
    jpeg_start_decompress(&info);
    image = QImage(info.output_width, info.output_height, QImage::Format_RGB32);
    if (image.isNull()) {
        message = QStringLiteral("out of memory");
        return false;
    }
    if (cmyk) rowBuffer.resize(qsizetype(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = info.output_scanline;
        JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(rowBuffer.data()) : image.scanLine(y);
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykRowToRgb32(row, reinterpret_cast<QRgb*>(image.scanLine(y)), info.output_width,
                           info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

void TJPEGImage::LoadFromData(const QByteArray& FileBytes)
{
    if (FileBytes.isEmpty()) {
        FData.clear();
        FImage = QImage();
        Changed();
        return;
    }
    ErrorManager err;  // outlives the decompressor, which reports through it while freeing
    Decompressor d;
    QImage image;
    QByteArray rowBuffer;
    QString message;
    if (!Decode(d.info, err, FileBytes, image, rowBuffer, message))
        throw EInvalidGraphic(QStringLiteral("Invalid JPEG image: %1").arg(message));
    FData = FileBytes;
    FData.detach();  // FileBytes may be a view of a larger buffer (a picture's form data)
    FImage = image;
    Changed();
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->Assign(this);
    return copy;
}

void TJPEGImage::Assign(const TPersistent* Source)
{
    auto* jpeg = dynamic_cast<const TJPEGImage*>(Source);
    if (!jpeg) return TGraphic::Assign(Source);
    FData = jpeg->FData;
    FImage = jpeg->FImage;
    FTransparent = jpeg->FTransparent;
    Changed();
}
