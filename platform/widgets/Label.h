#pragma once
// TLabel: a line of text on a window, sized to its text, that can act as a link.
#include <vistrel/graphics/Color.h>
#include "Control.h"

/** A caption drawn in the label's font. With AutoSize the label takes the size of its text
    (an empty caption measures as one blank) whenever the caption or the font changes and once
    the form has been read; a right-justified label keeps its right edge. Without Transparent it
    fills its area with Color first, or, with ParentColor, lets the parent show. With
    ShowAccelChar "&x" underlines x and "&&" shows one "&". A link is a label with a blue,
    underlined font, the hand-point Cursor and an OnClick handler. */
class TLabel : public TControl {
    Q_OBJECT
    Q_PROPERTY(PlatformTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return FColor; }
    /** Also clears ParentColor. */
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    Q_INVOKABLE bool AlignmentStored() const { return FAlignment != taLeftJustify; }
    Q_INVOKABLE bool AutoSizeStored() const { return !FAutoSize; }
    Q_INVOKABLE bool CaptionStored() const { return !FCaption.isEmpty(); }
    Q_INVOKABLE bool ColorStored() const { return !FParentColor; }
    Q_INVOKABLE bool ParentColorStored() const { return !FParentColor; }
    Q_INVOKABLE bool ShowAccelCharStored() const { return !FShowAccelChar; }
    Q_INVOKABLE bool TransparentStored() const { return FTransparent; }

    /** The size the caption takes in the current font: its widest line by the characters'
        advances, and one text cell (TFont::TextCell) per line. */
    QSize TextExtent() const;
    void Loaded() override;

protected:
    void FontChanged() override;
    void paintEvent(QPaintEvent* Event) override;

private:
    /** Sizes the label to its text when AutoSize is set and the form is not being read. */
    void AdjustBounds();
    int TextFlags() const;
    /** The caption as shown: with ShowAccelChar, "&x" shows x and "&&" one "&". */
    QString ShownText() const;

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    bool FShowAccelChar = true;
    bool FTransparent = false;
};
