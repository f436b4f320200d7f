#pragma once
// TVistrel::TRenderer: what the control paints from and how a frame is composed.
#include "DeviceLooks.h"
#include "Vistrel.h"

#include <QImage>
#include <QRegion>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

/** Owns the background copy (the picture laid out at the control's size), the picture it was
    made from (drawn at device pixels on a HiDPI screen), the clip regions of the clipped hot
    spots, the looks at device resolution on a HiDPI screen, and what the surface was last
    composed on. Paints full frames and single hot-spot looks. */
class TVistrel::TRenderer {
public:
    explicit TRenderer(TVistrel& Control);

    TBitmap* BackgroundCopy() const { return FBackgroundCopy.get(); }
    /** The full paint of the picture and the looks (not the focus outline, not OnPaint). */
    void PaintFrame();
    /** Puts hot spot Index's look of that kind, cut to its outline when clipped, on ACanvas
        (null: the control's own); on a HiDPI screen the look at device resolution. */
    void DrawState(int Index, TCanvas* ACanvas, THotSpot::TLookKind Kind);
    /** Puts hot spot Index's area back to the background copy. The looks drawn for a hot spot
        back to normal (device looks, and its own drawn-only ones) are let go once KeptPutBack
        other hot spots have been put back since: moving between neighbours reuses them. */
    void RestoreArea(int Index);
    static constexpr std::size_t KeptPutBack = 32;
    /** Draws every hot spot's outline (the designer's view). */
    void DrawOutlines(TCanvas& Frame);
    /** Drops clip regions and device looks once there are far more than hot spots (removed
        ones linger). */
    void PruneCaches(int HotSpotCount);
    /** The number of looks kept at device resolution. */
    int DeviceLookCount() const { return FDeviceLooks.Count(); }

private:
    struct TClipCache {
        TSpotShapeType Type;
        TPoints Points;
        QRect Box;
        std::optional<TCutRegion> Cut;
    };
    // What the background copy was last drawn from, to skip drawing it again unchanged.
    struct TBackgroundSource {
        qint64 Picture = 0;  // the picture copy's QImage::cacheKey
        QSize Size;
        bool Stretch = false;
        qint64 Made = 0;  // the background copy's cacheKey once drawn
        bool operator==(const TBackgroundSource&) const = default;
    };

    const TClipCache& ClipRegion(const THotSpot& Spot, int W, int H);
    /** The size an elliptic cut of the look of that kind takes. */
    QSize CutSize(const THotSpot& Spot, THotSpot::TLookKind Kind) const;
    void PutImage(TCanvas& Target, const QRect& Dest, const QImage& Source, const TCutRegion* Clip);
    /** Puts Spot's device look of that kind on a HiDPI Target; false when it has none. */
    bool DrawDeviceLook(const THotSpot& Spot, TCanvas& Target, THotSpot::TLookKind Kind);
    /** Puts the background back within Area (device pixels of the whole control) of a HiDPI
        Target. */
    void PutDeviceBackground(TCanvas& Target, const QRegion& Area);
    TDeviceBackground DeviceBackground() const;
    /** Hot spot Index (of that serial) is back to normal: the oldest put back lets its looks go. */
    void PutBack(int Index, uint64_t Serial);
    /** Lays the picture out on Frame, whose top-left pixel stands at Origin on the control. */
    void ComposeFrame(QImage& Frame, QPoint Origin, const QImage& PictureCopy);
    /** A frame of Area (control coordinates) with the looks on it. */
    QImage ComposeWithLooks(const QRect& Area, const QImage& PictureCopy);
    /** The picture, laid out, covers the whole control (stretched, or at least its size). */
    bool PictureCovers(const QImage& PictureCopy) const;
    bool FramesOnBackgroundCopy(const QImage& PictureCopy) const;
    void ComposeOnBackgroundCopy(qint64 SurfaceBase);
    void DrawLooks(TCanvas& Frame);
    QImage MakePictureCopy(const TGraphic& Graphic);
    void RefreshBackgroundCopy(const QImage& PictureCopy);
    void RefreshControlBackground(const QImage& PictureCopy);
    /** Puts the background under Area (within Clip when given) on Target: the background
        copy, or on a HiDPI screen the picture at the device pixels. */
    void PutBackground(TCanvas& Target, const QRect& Area, const QRegion* Clip);

    TVistrel& C;
    std::unique_ptr<TBitmap> FBackgroundCopy;
    TBackgroundSource FBackgroundSource;
    // What the background copy was last made from (shared): on a HiDPI screen the background
    // is drawn from it, at the device pixels, only where it is needed.
    QImage FPictureCopy;
    // The background copy (its cacheKey) the surface was last composed on; 0 for none.
    qint64 FSurfaceBase = 0;
    std::unordered_map<const THotSpot*, TClipCache> FClipCache;
    TDeviceLooks FDeviceLooks;
    // The hot spots last put back to normal (index, serial), oldest first.
    std::deque<std::pair<int, uint64_t>> FPutBack;
};
