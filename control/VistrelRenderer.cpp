// The control's renderer: background copy, clip regions, full frames and single looks.
#include "VistrelRenderer.h"

#include <vistrel/graphics/Region.h>

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Opaque copy of Source onto Target (whose top-left pixel stands at Origin) at (0, 0), scaled
// to Dest when given; QPainter's blit is the fast path for the whole-frame copies, which
// dominate a full paint. Onto a target of device pixels (a HiDPI screen) the picture is
// scaled smoothly.
void Blit(QImage& Target, QPoint Origin, const QImage& Source, const QRect* Dest = nullptr)
{
    QPainter p(&Target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, Target.devicePixelRatio() != 1);
    p.translate(-Origin);
    if (Dest) p.drawImage(*Dest, Source);
    else p.drawImage(0, 0, Source);
}

bool CoversOpaquely(const QImage& Image)
{
    return Image.format() == QImage::Format_RGB32;
}

// The state image each kind of look's elliptic cut follows.
constexpr TPicture* (THotSpot::*StateImageOf[THotSpot::LookKinds])() const = {
    &THotSpot::HoverImage, &THotSpot::ClickImage, &THotSpot::SelectedImage, &THotSpot::BlinkImage};

}  // namespace

namespace {

// Bitwise equality: a difference only in the sign of a zero merely rebuilds a region.
bool SamePoints(const TPoints& A, const TPoints& B)
{
    return A.size() == B.size()
        && (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(QPointF)) == 0);
}

}  // namespace

TVistrel::TRenderer::TRenderer(TVistrel& Control) : C(Control), FBackgroundCopy(std::make_unique<TBitmap>()) {}

void TVistrel::TRenderer::PruneCaches(int HotSpotCount)
{
    if (FClipCache.size() > static_cast<std::size_t>(2 * HotSpotCount + 16)) FClipCache.clear();
    FDeviceLooks.Prune(HotSpotCount);
}

const TVistrel::TRenderer::TClipCache& TVistrel::TRenderer::ClipRegion(const THotSpot& Spot, int W, int H)
{
    // The region depends on the outline alone, so an entry is reused only when the outline it
    // was made from is unchanged; a stale entry is simply rebuilt.
    TClipCache& entry = FClipCache[&Spot];
    const TSpotShapeType type = Spot.ShapeType();
    std::optional<QRegion> region;
    if (type == stEllipse) {
        const QRect box(Spot.X(), Spot.Y(), W, H);
        if (entry.Type == stEllipse && entry.Box == box && entry.Points.empty()) return entry;
        entry = {stEllipse, {}, box, std::nullopt};
        region = CreateEllipticRgn(box.x(), box.y(), ClampToInt(int64_t{box.x()} + W), ClampToInt(int64_t{box.y()} + H));
    } else {
        if (entry.Type != stEllipse && SamePoints(entry.Points, Spot.GetPoints())) return entry;
        entry = {type, Spot.GetPoints(), QRect(), std::nullopt};
        region = CreatePolygonRgn(RoundVertices(Spot.GetPoints()));
    }
    if (region) entry.Cut.emplace(std::move(*region));
    return entry;
}

namespace {

bool SameBits(QImage::Format From, QImage::Format To)
{
    const bool to32 = To == QImage::Format_RGB32 || To == QImage::Format_ARGB32_Premultiplied
        || To == QImage::Format_ARGB32;
    return to32 && (From == To || (From == QImage::Format_RGB32 && To != QImage::Format_RGB32));
}

}  // namespace

// Puts Source unscaled and opaque into Dest, inside Clip's region when given. The pointer
// feedback path: whole rows are copied within the cached region's rectangles, so a change of
// hot spot costs little more than the pixels it moves. Anything unusual goes through the canvas.
void TVistrel::TRenderer::PutImage(TCanvas& Target, const QRect& Dest, const QImage& Source,
                        const TCutRegion* Clip)
{
    if (Source.isNull() || Dest.isEmpty()) return;
    QImage* target = Target.Target();
    if (!target || target->isNull() || Target.Clipping() || !SameBits(Source.format(), target->format())
        || target->devicePixelRatio() != 1) {
        if (Clip) Target.SetClipRegion(&Clip->Region);
        Target.CopyImage(Dest, Source, QRect(QPoint(0, 0), Dest.size()));
        if (Clip) Target.SetClipRegion(nullptr);
        return;
    }
    const QRect inside = Source.rect().translated(Dest.topLeft()) & Dest & Target.Bounds();
    const qsizetype inStride = Source.bytesPerLine(), outStride = target->bytesPerLine();
    const uchar* in0 = Source.constBits();
    uchar* out0 = target->bits();
    const QPoint origin = Target.Origin();  // the target's pixels are addressed from there
    auto copy = [&](int left, int top, int right, int bottom) {  // inclusive edges
        const uchar* in = in0 + (top - Dest.top()) * inStride + (left - Dest.left()) * 4;
        uchar* out = out0 + (top - origin.y()) * outStride + (left - origin.x()) * 4;
        const std::size_t bytes = std::size_t(right - left + 1) * 4;
        for (int y = top; y <= bottom; ++y, in += inStride, out += outStride) std::memcpy(out, in, bytes);
    };
    if (!inside.isEmpty()) {
        if (!Clip) {
            copy(inside.left(), inside.top(), inside.right(), inside.bottom());
        } else {
            for (const QRect& c : Clip->Rects) {
                if (c.top() > inside.bottom()) break;
                const int l = std::max(c.left(), inside.left()), r = std::min(c.right(), inside.right());
                const int t = std::max(c.top(), inside.top()), b = std::min(c.bottom(), inside.bottom());
                if (l <= r && t <= b) copy(l, t, r, b);
            }
        }
    }
    Target.Changed(Clip ? Overlap(inside, Clip->Bounds) : inside);
}

QSize TVistrel::TRenderer::CutSize(const THotSpot& Spot, THotSpot::TLookKind Kind) const
{
    // An elliptic cut follows the state image's size, bounded by the control's.
    const TPicture* image = (Spot.*StateImageOf[Kind])();
    if (!C.FStretch && !IsEmptyPicture(image)) return QSize(std::min(image->Width(), C.Width()), std::min(image->Height(), C.Height()));
    return Spot.ExtentsBox().size();
}

void TVistrel::TRenderer::DrawState(int Index, TCanvas* ACanvas, THotSpot::TLookKind Kind)
{
    if (!C.ValidIndex(Index)) return;
    // A hot spot added after the picture takes it before its first look is shown, as it would
    // at the pointer's first visit; one whose outline has moved since gets looks that follow it.
    if (!IsEmptyPicture(C.FPicture.get())) {
        THotSpot* changing = C.Spot(Index);
        changing->BindBackground();
        if (!changing->LooksFollowOutline()) changing->RebuildClippedBitmaps();
    }
    const THotSpot& spot = *C.Spot(Index);
    TCanvas& target = ACanvas ? *ACanvas : C.Canvas();
    if (DrawDeviceLook(spot, target, Kind)) return;
    const QImage& picture = spot.DrawnLook(Kind).Image();
    const TCutRegion* clip = nullptr;
    const QRect box = spot.ExtentsBox();
    if (spot.Clipped()) {
        const QSize cut = CutSize(spot, Kind);
        const TClipCache& entry = ClipRegion(spot, cut.width(), cut.height());
        if (entry.Cut) clip = &*entry.Cut;  // no region: unclipped
    }
    PutImage(target, QRect(box.x(), box.y(), picture.width(), picture.height()), picture, clip);
}

TDeviceBackground TVistrel::TRenderer::DeviceBackground() const
{
    return {FPictureCopy, C.FStretch ? C.ClientRect() : FPictureCopy.rect()};
}

bool TVistrel::TRenderer::DrawDeviceLook(const THotSpot& Spot, TCanvas& Target, THotSpot::TLookKind Kind)
{
    QImage* surface = Target.Target();
    if (!surface || surface->isNull() || surface->devicePixelRatio() == 1) return false;
    const qreal ratio = surface->devicePixelRatio();
    const TDeviceLook* look =
        FDeviceLooks.Look(Spot, Kind, CutSize(Spot, Kind), {ratio, DeviceBackground(), C.FPicture.get(), C.FImages});
    if (!look) return false;
    if (look->Image.isNull()) return true;  // an empty look shows nothing
    QImage pixels = DevicePixels(*surface);
    TCanvas device(&pixels);
    device.SetOrigin(ToDevice(Target.Origin(), ratio));
    PutImage(device, look->Area, look->Image, look->Cut ? &*look->Cut : nullptr);
    Target.Changed(look->Shown);
    return true;
}

void TVistrel::TRenderer::PutDeviceBackground(TCanvas& Target, const QRegion& Area)
{
    QImage* surface = Target.Target();
    const qreal ratio = surface->devicePixelRatio();
    // The surface's pixels stand where the control's logical origin maps, exactly.
    const QPointF origin = QPointF(Target.Origin()) * ratio;
    QImage pixels = DevicePixels(*surface);
    PaintDeviceBackground(pixels, origin, ratio, DeviceBackground(), Area.translated(-ToDevice(Target.Origin(), ratio)));
    const QRect changed = Area.boundingRect();
    Target.Changed(QRect(QPoint(qFloor(changed.left() / ratio), qFloor(changed.top() / ratio)),
                         QPoint(qCeil((changed.right() + 1) / ratio) - 1, qCeil((changed.bottom() + 1) / ratio) - 1)));
}

void TVistrel::TRenderer::PutBack(int Index, uint64_t Serial)
{
    std::erase_if(FPutBack, [&](const auto& p) { return p.second == Serial; });
    FPutBack.emplace_back(Index, Serial);
    if (FPutBack.size() <= KeptPutBack) return;
    const auto [index, serial] = FPutBack.front();
    FPutBack.pop_front();
    FDeviceLooks.Forget(serial);
    // Found where it was put back; one moved since keeps its looks until it is put back again.
    if (C.ValidIndex(index) && C.Spot(index)->Serial() == serial) C.Spot(index)->LetGoOfDrawnLooks();
}

void TVistrel::TRenderer::RestoreArea(int Index)
{
    // Callers pass valid indexes; the test keeps a stale one from reading past the list.
    if (!C.ValidIndex(Index)) return;
    const THotSpot& spot = *C.Spot(Index);
    if (spot.Down() || (spot.Selected() && !spot.Blink())) return;
    if (!spot.Selected() && !spot.Blink() && !spot.ShowClick()) PutBack(Index, spot.Serial());
    const QRect bounds = spot.ExtentsBox();
    QSize cut = bounds.size();
    const TCutRegion* clip = nullptr;
    if (spot.Clipped()) {
        if (!C.FStretch) {
            const TPicture* image = !IsEmptyPicture(spot.HoverImage())      ? spot.HoverImage()
                                    : !IsEmptyPicture(spot.SelectedImage()) ? spot.SelectedImage()
                                                                            : nullptr;
            if (image) cut = cut.boundedTo(QSize(image->Width(), image->Height()));
        }
        const TClipCache& entry = ClipRegion(spot, cut.width(), cut.height());
        if (entry.Cut) clip = &*entry.Cut;
    }
    const QImage& background = FBackgroundCopy->Image();
    if (background.isNull() || bounds.isEmpty()) return;
    if (const qreal ratio = C.Canvas().Target()->devicePixelRatio(); ratio != 1) {
        // Through the cut in device pixels, and the enlarged one a look shown enlarged took.
        QRegion area = ToDevice(QRegion(bounds & C.ClientRect() & C.Canvas().Bounds()), ratio);
        const std::optional<QRegion> device = spot.Clipped() ? DeviceOutline(spot.Shape(), cut, ratio) : std::nullopt;
        if (clip || device) area &= (clip ? ToDevice(clip->Region, ratio) : QRegion()) + device.value_or(QRegion());
        if (!area.isEmpty()) PutDeviceBackground(C.Canvas(), area);
        return;
    }
    if (background.depth() != 32) {
        PutBackground(C.Canvas(), bounds, clip ? &clip->Region : nullptr);
        return;
    }
    // The background's part under the hot spot, as a shallow view (no pixels copied).
    const QRect part = bounds & background.rect();
    if (part.isEmpty()) return;
    const QImage view(background.constScanLine(part.top()) + part.left() * 4, part.width(), part.height(),
                      background.bytesPerLine(), background.format());
    PutImage(C.Canvas(), part, view, clip);
}

QImage TVistrel::TRenderer::MakePictureCopy(const TGraphic& Graphic)
{
    const QImage& raster = Graphic.Image();
    // An opaque raster drawn over the fill covers it: the copy is the raster itself (shared).
    if (!C.FTransparent && !Graphic.Transparent() && !Graphic.Empty() && CoversOpaquely(raster))
        return raster;
    const QSize size = Graphic.Empty() ? QSize(C.Width(), C.Height()) : QSize(Graphic.Width(), Graphic.Height());
    QImage copy(size, QImage::Format_RGB32);
    copy.fill(ToQColor(C.FColor));
    TCanvas canvas(&copy);
    // A picture with an alpha channel (a PNG, say) shows over Color as a Qt programmer expects.
    if (!Graphic.Transparent() && !Graphic.Empty() && raster.hasAlphaChannel()) canvas.BlendImage(QPoint(0, 0), raster);
    else canvas.Draw(0, 0, Graphic);
    return copy;
}

void TVistrel::TRenderer::RefreshBackgroundCopy(const QImage& PictureCopy)
{
    RefreshControlBackground(PictureCopy);
    FPictureCopy = PictureCopy;  // shared, not copied
}

void TVistrel::TRenderer::RefreshControlBackground(const QImage& PictureCopy)
{
    // A picture of the control's size is the background as it is, stretched or not: held once.
    if (PictureCopy.size() == QSize(C.Width(), C.Height())) {
        FBackgroundCopy->MutableImage() = PictureCopy;
        FBackgroundCopy->Modified();
        return;
    }
    // The same picture drawn the same way onto an untouched copy would give the same pixels.
    const TBackgroundSource source{PictureCopy.cacheKey(), QSize(C.Width(), C.Height()), C.FStretch,
                                   FBackgroundCopy->Image().cacheKey()};
    if (source == FBackgroundSource) return;
    FBackgroundCopy->SetSize(C.Width(), C.Height());
    const QRect target = C.FStretch ? QRect(0, 0, C.Width(), C.Height()) : PictureCopy.rect();
    if (FBackgroundCopy->Image().isNull() || target.isEmpty()) return;
    Blit(*FBackgroundCopy->MutableImage(), QPoint(), PictureCopy, &target);
    FBackgroundCopy->Modified();
    FBackgroundSource = {PictureCopy.cacheKey(), QSize(C.Width(), C.Height()), C.FStretch,
                         FBackgroundCopy->Image().cacheKey()};
}

void TVistrel::TRenderer::PutBackground(TCanvas& Target, const QRect& Area, const QRegion* Clip)
{
    QImage* surface = Target.Target();
    const QImage& background = FBackgroundCopy->Image();
    if (!surface || surface->isNull() || background.isNull()) return;
    if (surface->devicePixelRatio() == 1) {
        if (Clip) Target.SetClipRegion(Clip);
        Target.CopyImage(Area, background, Area);
        if (Clip) Target.SetClipRegion(nullptr);
        return;
    }
    // On device pixels the picture itself is scaled smoothly into place (the background copy
    // may be scaled already), over white as a freshly sized background copy: each pixel as in
    // the whole picture scaled at once, for no more memory than the area.
    QRegion area(Area & C.ClientRect() & Target.Bounds());
    if (Clip) area &= *Clip;
    if (!area.isEmpty()) PutDeviceBackground(Target, ToDevice(area, surface->devicePixelRatio()));
}

bool TVistrel::TRenderer::PictureCovers(const QImage& PictureCopy) const
{
    return C.FStretch || (PictureCopy.width() >= C.Width() && PictureCopy.height() >= C.Height());
}

bool TVistrel::TRenderer::FramesOnBackgroundCopy(const QImage& PictureCopy) const
{
    // Without keying, outlines or a margin of Color, the frame under the hot-spot looks is the
    // picture laid out exactly as in the background copy.
    const QImage& background = FBackgroundCopy->Image();
    return !C.FTransparent && !C.Designing() && PictureCovers(PictureCopy) && background.rect() == C.ClientRect()
        && background.format() == QImage::Format_RGB32;
}

void TVistrel::TRenderer::ComposeFrame(QImage& Frame, QPoint Origin, const QImage& PictureCopy)
{
    const QRect frameRect = LogicalRect(Frame).translated(Origin);
    if (C.FTransparent) {
        Frame.fill(ToQColor(C.FColor));
    } else if (!PictureCovers(PictureCopy)) {
        // The picture covers the rest: only the margin beyond it shows Color.
        TCanvas frame(&Frame);
        frame.SetOrigin(Origin);
        frame.Brush().SetStyle(bsSolid);
        frame.Brush().SetColor(C.FColor);
        for (const QRect& r : QRegion(frameRect) - QRegion(PictureCopy.rect())) frame.FillRect(r);
    }
    if (C.FTransparent) {
        // The picture's key-colour pixels leave the Color fill showing.
        TCanvas frame(&Frame);
        frame.SetOrigin(Origin);
        const QRect target = C.FStretch ? C.ClientRect() : PictureCopy.rect();
        if (!PictureCopy.isNull())
            frame.CopyImage(target, PictureCopy, PictureCopy.rect(),
                            PictureCopy.pixel(0, PictureCopy.height() - 1));
    } else if (C.FStretch) {
        const QRect whole = C.ClientRect();
        Blit(Frame, Origin, PictureCopy, &whole);
    } else {
        Blit(Frame, Origin, PictureCopy);
    }
}

QImage TVistrel::TRenderer::ComposeWithLooks(const QRect& Area, const QImage& PictureCopy)
{
    QImage frame(Area.size(), QImage::Format_RGB32);
    ComposeFrame(frame, Area.topLeft(), PictureCopy);
    TCanvas frameCanvas(&frame);
    frameCanvas.SetOrigin(Area.topLeft());
    DrawLooks(frameCanvas);
    return frame;
}

void TVistrel::TRenderer::DrawLooks(TCanvas& Frame)
{
    if (C.Designing()) DrawOutlines(Frame);
    else C.DrawStates(Frame);
}

void TVistrel::TRenderer::ComposeOnBackgroundCopy(qint64 SurfaceBase)
{
    // The surface shows the background copy it was last composed on, except where it has been
    // drawn on since: only that area is put back, then the looks go on top.
    const qint64 base = FBackgroundCopy->Image().cacheKey();
    const QRegion stale = (SurfaceBase == base ? C.DrawnArea() : QRegion(C.ClientRect())) & C.SurfaceRect();
    TCanvas surface(C.Canvas().Target());
    surface.SetOrigin(C.Canvas().Origin());
    for (const QRect& r : stale) PutBackground(surface, r, nullptr);
    C.ForgetDrawnArea();
    FSurfaceBase = base;
    surface.OnAreaChange = [this](const QRect& Area) { C.NoteDrawn(Area); };
    C.DrawStates(surface);
}


void TVistrel::TRenderer::DrawOutlines(TCanvas& Frame)
{
    Frame.Pen().SetStyle(psDot);
    Frame.Pen().SetWidth(1);
    Frame.Pen().SetColor(clBlack);
    Frame.Pen().SetMode(pmNotXor);
    Frame.Brush().SetStyle(bsClear);
    for (int i = 0; i < C.FHotSpots->Count(); ++i) C.Spot(i)->DrawOutline(Frame);
}

void TVistrel::TRenderer::PaintFrame()
{
    TCanvas& canvas = C.Canvas();
    const TGraphic* graphic = C.FPicture->Graphic();
    const qint64 surfaceBase = std::exchange(FSurfaceBase, 0);
    if (!graphic) {
        canvas.Pen().SetStyle(psDash);
        canvas.Pen().SetColor(C.FColor);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(QRect(0, 0, C.Width(), C.Height()));
        canvas.Pen().SetStyle(psSolid);
    } else if (C.Width() > 0 && C.Height() > 0) {
        const QImage pictureCopy = MakePictureCopy(*graphic);
        if (!C.Designing()) RefreshBackgroundCopy(pictureCopy);
        if (C.FTransparent) {
            const QRect area = C.SurfaceRect();
            QImage frame = ComposeWithLooks(area, pictureCopy);
            // The key is the frame's bottom-left pixel, whether or not that is in view.
            const QRect keyPixel(0, C.Height() - 1, 1, 1);
            const QRgb key = area.contains(keyPixel.topLeft()) ? frame.pixel(keyPixel.topLeft() - area.topLeft())
                                                                : ComposeWithLooks(keyPixel, pictureCopy).pixel(0, 0);
            canvas.CopyImage(area, frame, frame.rect(), key);
        } else if (FramesOnBackgroundCopy(pictureCopy)) {
            ComposeOnBackgroundCopy(surfaceBase);
        } else {
            // Without keying the frame would be copied whole onto the surface, which is itself
            // off screen until the paint ends, so the frame is composed there directly.
            ComposeFrame(*canvas.Target(), canvas.Origin(), pictureCopy);
            TCanvas surface(canvas.Target());
            surface.SetOrigin(canvas.Origin());
            DrawLooks(surface);
        }
    }
}
