/*
 * Compresses images to JPEG in memory through libjpeg, and can search for the quality that lands
 * closest to a wanted file size. Encode prepares the pixels and owns the output buffer, while
 * Compress runs the library calls and turns a libjpeg error into a false result. EncodeNearSize
 * calls Encode repeatedly and keeps the best file.
 */
#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// libjpeg is C: its errors come back by longjmp, never by unwinding through its frames.
struct TErrorManager {
    // Must stay the first member: JumpOnError gets a pointer to Base and casts it to the whole
    // structure.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

[[noreturn]] void JumpOnError(j_common_ptr Info)
{
    (*Info->err->output_message)(Info);
    std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
}

// Kept apart from Encode so that no C++ object lives between setjmp and longjmp.
bool Compress(const QImage& Rgb, int Quality, unsigned char** Buffer, unsigned long* Size)
{
    jpeg_compress_struct info{};
    TErrorManager errors{};
    info.err = jpeg_std_error(&errors.Base);
    // Replaces the library's default handler, which would end the process.
    errors.Base.error_exit = JumpOnError;
    // Returns zero when first called; an error in a later library call comes back here with 1.
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, Buffer, Size);
    info.image_width = JDIMENSION(Rgb.width());
    info.image_height = JDIMENSION(Rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and must precede jpeg_set_quality, whose tables it
    // would otherwise overwrite.
    jpeg_set_defaults(&info);  // JFIF header, YCbCr, luminance 2 x 2, Huffman baseline
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's row type is not const, but compression only reads the row.
        JSAMPROW row = const_cast<uchar*>(Rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QByteArray TJpegEncoder::Encode(const QImage& Image, int Quality)
{
    // Three bytes per pixel in R, G, B order, matching the input_components and JCS_RGB that
    // Compress declares.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    QByteArray file;
    if (Compress(rgb, Quality, &buffer, &size))
        file = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    // libjpeg allocates the memory with malloc, hence free; a buffer still null is fine here.
    std::free(buffer);
    return file;
}

QByteArray TJpegEncoder::EncodeNearSize(const QImage& Image, qsizetype TargetBytes, int* Quality)
{
    QByteArray best;
    int bestQuality = 0;
    for (int q = 30; q <= 98; ++q) {
        QByteArray file = Encode(Image, q);
        if (file.isEmpty()) continue;
        // The strict comparison keeps the lower quality on a tie: for a target of 1000, 990 bytes
        // at 40 stays ahead of 1010 at 41.
        if (best.isEmpty() || std::abs(file.size() - TargetBytes) < std::abs(best.size() - TargetBytes)) {
            best = std::move(file);
            bestQuality = q;
        }
    }
    // Stays 0 when no quality produced a file.
    if (Quality) *Quality = bestQuality;
    return best;
}
