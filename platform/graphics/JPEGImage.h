#pragma once
// TJPEGImage: a JPEG picture decoded with libjpeg, keeping the file's own bytes.
#include "Graphic.h"

/** A JPEG picture; saving gives back the bytes it was loaded from, unchanged. It is always
    drawn opaque: Transparent is kept but keys nothing. */
class TJPEGImage : public TGraphic {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TJPEGImage() = default;

    /** A JPEG's size comes from its data: writing the size does nothing. */
    void SetWidth(int) override {}
    void SetHeight(int) override {}

    /** Decodes baseline or progressive JPEG (colour, grey or CMYK) to RGB; EInvalidGraphic for
        corrupt or truncated data and absurd sizes. Strict: anything libjpeg warns about (data
        ending early, stray bytes) refuses the file. Empty bytes empty the picture. On error
        the picture keeps what it had. */
    void LoadFromData(const QByteArray& FileBytes) override;
    QByteArray SaveToData() const override { return FData; }
    const QImage& Image() const override { return FImage; }
    std::unique_ptr<TGraphic> Clone() const override;
    void Assign(const TPersistent* Source) override;

private:
    QByteArray FData;
    QImage FImage;
};
