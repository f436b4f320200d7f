#pragma once
// TBitmap: a raster picture held as a QImage, read from and written to BMP files.
#include "Graphic.h"
#include "Color.h"

#include <QImage>
#include <memory>

enum TTransparentMode { tmAuto, tmFixed };

/** A drawable raster. 24-bit (and lower) bitmaps are kept as QImage::Format_RGB32 and 32-bit
    ones as Format_ARGB32_Premultiplied: the two formats QPainter and the canvas blits handle
    without conversion, so drawing never converts a whole image. */
class TBitmap : public TGraphic {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TBitmap();
    ~TBitmap() override;

    /** A bitmap may be sized in one direction only (say 50 x 0): it then has no pixels. With
        pixels the size is always the raster's own. */
    int Width() const override { return FImage.isNull() ? FWidth : FImage.width(); }
    int Height() const override { return FImage.isNull() ? FHeight : FImage.height(); }
    /** Resizing keeps the old pixels top-left; new area is white. Negative sizes count as 0;
        sizes beyond the graphics limits raise EInvalidGraphic. */
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void SetSize(int AWidth, int AHeight);

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);

    /** The canvas drawing on this bitmap; lives as long as the bitmap. */
    TCanvas& Canvas();

    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);
    /** tmAuto: the bottom-left pixel's colour (clDefault when empty); tmFixed: the colour set. */
    TColor TransparentColor() const;
    /** Sets the colour and switches to tmFixed. */
    void SetTransparentColor(TColor Value);

    const QImage& Image() const override { return FImage; }
    /** Write access to the raster for fast code paths, for as long as the returned object
        lives (one expression, or a scope): pixels set or drawn in place, or the whole raster
        replaced (`MutableImage() = Image`). When it ends the bitmap takes the raster's size and
        converts it to its own pixel format, so the two never disagree. Call Modified() after. */
    class TRasterAccess {
    public:
        explicit TRasterAccess(TBitmap& Bitmap) : FBitmap(Bitmap) {}
        ~TRasterAccess() { FBitmap.AdoptRaster(); }
        TRasterAccess(const TRasterAccess&) = delete;
        TRasterAccess& operator=(const TRasterAccess&) = delete;
        TRasterAccess& operator=(const QImage& Image)
        {
            FBitmap.FImage = Image;
            return *this;
        }
        QImage* operator->() { return &FBitmap.FImage; }
        QImage& operator*() { return FBitmap.FImage; }

    private:
        TBitmap& FBitmap;
    };
    TRasterAccess MutableImage() { return TRasterAccess(*this); }
    /** Reports an edit made through MutableImage. */
    void Modified() { Changed(); }

    /** A BMP file; a 32-bit one keeps its alpha unless every alpha byte is 0 (mere padding). */
    void LoadFromData(const QByteArray& FileBytes) override;
    /** An uncompressed 24-bit file's rows are handed back as they are decoded. */
    void LoadFromFileMapping(const QByteArray& FileBytes) override;
    /** Takes Image as a 32-bit bitmap, alpha kept (a null image empties the bitmap); sizes
        beyond the graphics limits raise EInvalidGraphic. */
    void AssignImage(const QImage& Image);
    /** A BMP file: 32 bits per pixel for pf32bit, otherwise 24. */
    QByteArray SaveToData() const override;
    std::unique_ptr<TGraphic> Clone() const override;
    /** From a TBitmap: everything; from another TGraphic: its raster; from a TPicture: its
        graphic; null empties the bitmap. */
    void Assign(const TPersistent* Source) override;

protected:
    std::optional<QRgb> TransparentKey() const override;

private:
    void Load(const QByteArray& FileBytes, bool FromFileMapping);
    void Resize(int AWidth, int AHeight);
    void TakeRaster(const QImage& Source);
    /** After a write through MutableImage: the raster's size, in the bitmap's own format. */
    void AdoptRaster();

    QImage FImage;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TCanvas> FCanvas;
};
