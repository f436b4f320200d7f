#pragma once
// TPicture: a holder of one graphic of any class, as a control's picture property.
#include <vistrel/core/Persistent.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TGraphic;
class TBitmap;

/** Holds a copy of a graphic (or none) and reports every change of its content. */
class TPicture : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TPicture();
    ~TPicture() override;

    /** The graphic held, or null. */
    TGraphic* Graphic() const { return FGraphic.get(); }
    /** Holds a copy of Value (null: no graphic). */
    void SetGraphic(const TGraphic* Value);
    /** The graphic as a bitmap; a missing or non-bitmap graphic is replaced by an empty one. */
    TBitmap* Bitmap();
    /** 0 without a graphic. */
    int Width() const;
    int Height() const;

    /** From a TPicture: its graphic (or none); from a TGraphic: a copy; null: none. */
    void Assign(const TPersistent* Source) override;
    /** Reads a picture file: BMP and JPEG by their own readers, any other format Qt's image
        readers know (PNG, GIF, ...) as a 32-bit TBitmap with its alpha; EInvalidGraphic for
        unknown or corrupt data. */
    void LoadFromData(const QByteArray& FileBytes);
    /** LoadFromData on the file's bytes; EFOpenError when it cannot be read, EInvalidGraphic
        naming the file when its content is refused. On error the picture is unchanged. */
    void LoadFromFile(const QString& Path);

    /** Streams the binary property "Data" whenever a graphic is held. */
    void DefineProperties(TFiler& Filer) override;
    /** "Data": the class name as a short string, a 32-bit little-endian size, the file bytes. */
    QByteArray WriteData() const;
    /** Reads "Data"; EReadError for a malformed layout, EInvalidGraphic for a bad class or
        image. On error the picture is unchanged. FromFileMapping: Data lies in a mapping of a
        file, which the graphic's decoder may hand back as it reads (LoadFromFileMapping). */
    void ReadData(const QByteArray& Data, bool FromFileMapping = false);

    /** Called after every change of content, including edits of the graphic itself. */
    std::function<void(TPicture*)> OnChange;

private:
    void Replace(std::unique_ptr<TGraphic> Value);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};
