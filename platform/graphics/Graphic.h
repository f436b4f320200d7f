#pragma once
// TGraphic: the abstract picture that a TPicture holds (a bitmap or a JPEG image).
#include <vistrel/core/Persistent.h>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TCanvas;

/** Bits per pixel a bitmap keeps; pfDevice is the screen's own (24-bit here). */
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

/** A picture that can be sized, drawn on a canvas and stored as file bytes. */
class TGraphic : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TGraphic() = default;

    virtual int Width() const { return Image().width(); }
    virtual int Height() const { return Image().height(); }
    /** True when nothing is loaded or the size is 0 x 0. */
    bool Empty() const { return Width() == 0 && Height() == 0; }
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    /** Reads a whole picture file (BMP or JPEG); EInvalidGraphic on corrupt data. */
    virtual void LoadFromData(const QByteArray& FileBytes) = 0;
    /** LoadFromData on bytes that lie in a mapping of a file (TFiler::ReadsFileMapping): a
        decoder that reads them once may hand each part back to the system once read. */
    virtual void LoadFromFileMapping(const QByteArray& FileBytes) { LoadFromData(FileBytes); }
    /** The picture as file bytes; empty for an empty graphic. */
    virtual QByteArray SaveToData() const = 0;
    /** The decoded raster (32 bits per pixel); an empty QImage when empty. */
    virtual const QImage& Image() const = 0;
    /** Draws into Dest: unscaled when the sizes agree, else nearest-pixel scaled; keyed when
        Transparent. An empty graphic draws nothing. */
    virtual void Draw(TCanvas& Canvas, const QRect& Dest) const;
    /** A copy of this graphic, same class and content. */
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    /** Creates an empty "TBitmap" or "TJPEGImage"; EInvalidGraphic for other names. */
    static std::unique_ptr<TGraphic> CreateByClassName(const QString& Name);

    /** Called after every change of content (TPicture listens). */
    std::function<void(TGraphic*)> OnChange;

protected:
    /** The colour left undrawn when Transparent; none by default. */
    virtual std::optional<QRgb> TransparentKey() const { return std::nullopt; }
    /** Raises OnChange. */
    void Changed();

    bool FTransparent = false;
};

/** Sides beyond this or more pixels than MaxGraphicPixels are refused before allocating. */
constexpr int MaxGraphicSide = 32767;
constexpr qint64 MaxGraphicPixels = 64LL * 1024 * 1024;
/** Whether a picture of Width x Height may be allocated. */
bool GraphicSizeFits(qint64 Width, qint64 Height);
/** Throws EInvalidGraphic when a picture of Width x Height may not be allocated. */
void CheckGraphicSize(qint64 Width, qint64 Height);
