#pragma once
// TPanel: a bevelled area with a one-line caption, used as a status line or a group.
#include <vistrel/graphics/Color.h>
#include "WinControl.h"

/** A rectangle filled with Color inside an outer and an inner bevel (each BevelWidth pixels,
    raised: light above and left, dark below and right; lowered: the other way round), with
    BorderWidth pixels of Color between them and the caption on one line, vertically centred and
    placed by Alignment. With ParentColor the parent shows instead of Color. */
class TPanel : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(PlatformTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(PlatformTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(PlatformTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    /** Bevels and borders wider than this are refused. */
    static constexpr int MaxEdge = 1000;

    explicit TPanel(TComponent* AOwner);
    ~TPanel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    /** 1 to MaxEdge, else EInvalidOperation. */
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    /** 0 to MaxEdge, else EInvalidOperation. */
    void SetBorderWidth(int Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return FColor; }
    /** Also clears ParentColor. */
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    Q_INVOKABLE bool AlignmentStored() const { return FAlignment != taCenter; }
    Q_INVOKABLE bool BevelInnerStored() const { return FBevelInner != bvNone; }
    Q_INVOKABLE bool BevelOuterStored() const { return FBevelOuter != bvRaised; }
    Q_INVOKABLE bool BevelWidthStored() const { return FBevelWidth != 1; }
    Q_INVOKABLE bool BorderWidthStored() const { return FBorderWidth != 0; }
    Q_INVOKABLE bool CaptionStored() const { return !FCaption.isEmpty(); }
    Q_INVOKABLE bool ColorStored() const { return !FParentColor && FColor != clBtnFace; }
    Q_INVOKABLE bool ParentColorStored() const { return FParentColor; }
    Q_INVOKABLE bool TabStopStored() const { return TabStop(); }

    /** The area inside both bevels and the border, where the caption goes. */
    QRect InnerRect() const;

protected:
    void FontChanged() override { update(); }
    void paintEvent(QPaintEvent* Event) override;

private:
    void Change(auto& Field, auto Value);

    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
};
