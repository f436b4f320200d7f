#pragma once
// TFont: the typeface, size, colour and style a control writes its text in.
#include "Color.h"
#include "FontTypes.h"
#include <vistrel/core/Persistent.h>

#include <QFont>
#include <QString>
#include <functional>

/** A font as form data stores it. Height is in pixels: negative for the height of the
    characters (-11: 11-pixel characters), positive for the height of the whole line cell;
    0 is the default height. Size is the same in points at PixelsPerInch and is not stored. */
class TFont : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(FontTypes::TFontStyles Style READ Style WRITE SetStyle)
public:
    /** Heights beyond this many pixels are refused: no control draws text that large. */
    static constexpr int MaxHeight = 1000;
    static constexpr int DefaultHeight = -11;
    static constexpr int PixelsPerInch = 96;

    TFont() = default;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Height() const { return FHeight; }
    /** Raises EInvalidOperation beyond MaxHeight pixels either way. */
    void SetHeight(int Value);
    QString Name() const { return FName; }
    void SetName(const QString& Value);
    /** Points: -Height * 72 / PixelsPerInch, rounded. */
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    void Assign(const TPersistent* Source) override;

    /** The Qt font that draws this font: the named family (a plain sans-serif face where it
        is missing), its pixel size and styles. */
    QFont ToQFont() const;

    /** A line of text as the desktop lays it out: the baseline's distance from the top and the
        line's height, from the face's own Windows ascent and descent where it carries them
        (so "Tahoma" at 21 pixels takes a 25-pixel line, as designed), else Qt's metrics. */
    struct TTextCell {
        int Ascent;
        int Height;
    };
    TTextCell TextCell() const;

    /** After any change of value. */
    std::function<void()> OnChange;

private:
    void Changed();

    TColor FColor = clWindowText;
    int FHeight = DefaultHeight;
    QString FName = QStringLiteral("Tahoma");
    TFontStyles FStyle;
};
