#include "MapCanvas.h"

#include "PolygonTool.h"
#include "SelectTool.h"
#include "ShapeTool.h"
#include "WandTool.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr double MinZoom = 1.0 / 16, MaxZoom = 16;

// An ellipse's 13 vertices are the anchors and control points of four cubic arcs.
QPainterPath OutlinePath(const THotSpot& Spot)
{
    const TPoints& p = Spot.GetPoints();
    QPainterPath path;
    if (p.size() < 3) return path;
    path.moveTo(p[0]);
    if (Spot.ShapeType() == stEllipse && p.size() == 13) {
        for (std::size_t i = 1; i + 2 < p.size(); i += 3) path.cubicTo(p[i], p[i + 1], p[i + 2]);
    } else {
        for (std::size_t i = 1; i < p.size(); ++i) path.lineTo(p[i]);
    }
    path.closeSubpath();
    return path;
}
}  // namespace

TMapCanvas::TMapCanvas(QUndoStack& Stack, QWidget* Parent) : QWidget(Parent), FStack(Stack)
{
    auto polygon = std::make_unique<TPolygonTool>(*this);
    auto wand = std::make_unique<TWandTool>(*this);
    FPolygonTool = polygon.get();
    FWandTool = wand.get();
    FTools = {std::make_unique<TSelectTool>(*this), std::make_unique<TShapeTool>(*this, stRectangle),
              std::make_unique<TShapeTool>(*this, stEllipse), std::move(polygon), std::move(wand)};
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FStack, &QUndoStack::indexChanged, this, [this] {
        PruneSelection();
        update();
    });
}

TMapCanvas::~TMapCanvas() = default;

void TMapCanvas::SetControl(TVistrel* Control)
{
    CurrentTool().Deactivate();
    FControl = Control;
    FPanning = false;
    FSelection.clear();
    emit selectionChanged();
    update();
}

THotSpots* TMapCanvas::Spots() const { return FControl ? FControl->HotSpots() : nullptr; }

QImage TMapCanvas::PictureImage() const
{
    if (!FControl || !FControl->Picture()->Graphic()) return {};
    return FControl->Picture()->Graphic()->Image();
}

void TMapCanvas::SetTool(TTool Tool)
{
    if (Tool != FTool) CurrentTool().Deactivate();
    FTool = Tool;
    setCursor(CurrentTool().Cursor());
    update();
}

TTraceOptions& TMapCanvas::TraceOptions() { return FWandTool->Options(); }
void TMapCanvas::ClosePolygon() { FPolygonTool->Close(); }
void TMapCanvas::AbandonPolygon() { FPolygonTool->Abandon(); }
const TPoints& TMapCanvas::PolygonInProgress() const { return FPolygonTool->InProgress(); }

QPen TMapCanvas::PreviewPen()
{
    QPen pen(Qt::white, 1, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}

void TMapCanvas::SetSelection(std::vector<int> Indexes)
{
    std::sort(Indexes.begin(), Indexes.end());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    if (Indexes == FSelection) return;
    FSelection = std::move(Indexes);
    PruneSelection();
    emit selectionChanged();
    update();
}

void TMapCanvas::PruneSelection()
{
    const int count = Spots() ? Spots()->Count() : 0;
    const auto gone = std::remove_if(FSelection.begin(), FSelection.end(),
                                     [count](int i) { return i < 0 || i >= count; });
    if (gone == FSelection.end()) return;
    FSelection.erase(gone, FSelection.end());
    emit selectionChanged();
}

void TMapCanvas::DeleteSelection()
{
    if (CurrentTool().Delete()) return;
    if (!Spots() || FSelection.empty()) return;
    FStack.push(new TRemoveHotSpotsCommand(*Spots(), FSelection));
}

void TMapCanvas::OutlineMoved(int) { update(); }

void TMapCanvas::SetZoom(double Zoom, QPointF Anchor)
{
    Zoom = std::clamp(Zoom, MinZoom, MaxZoom);
    // Whole steps of sqrt(2) from 1 land exactly on powers of two instead of a hair beside.
    const double steps = std::log2(Zoom) * 2;
    if (std::abs(steps - std::round(steps)) < 1e-9) Zoom = std::exp2(std::round(steps) / 2);
    if (Anchor.x() < 0) Anchor = QPointF(width() / 2.0, height() / 2.0);
    const QPointF fixed = ToPicture(Anchor);
    FZoom = Zoom;
    FPan = Anchor - fixed * FZoom;
    update();
    Report(FPointer);
}

QPoint TMapCanvas::PixelAt(QPointF WidgetPoint) const
{
    const QPointF p = ToPicture(WidgetPoint);
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

TToolEvent TMapCanvas::ToolEvent(const QMouseEvent& Event) const
{
    TToolEvent tool;
    tool.Widget = Event.position();
    tool.Pixel = PixelAt(tool.Widget);
    tool.Picture = Event.modifiers() & Qt::AltModifier ? ToPicture(tool.Widget) : QPointF(tool.Pixel);
    tool.Button = Event.button();
    tool.Modifiers = Event.modifiers();
    return tool;
}

int TMapCanvas::SpotAt(QPointF PicturePoint) const
{
    if (!Spots()) return -1;
    const int x = static_cast<int>(std::floor(PicturePoint.x()));
    const int y = static_cast<int>(std::floor(PicturePoint.y()));
    // The last in the list lies on top, as in the control.
    for (int i = Spots()->Count() - 1; i >= 0; --i)
        if (Spots()->Items(i)->Shape().HitTest(x, y) != 0) return i;
    return -1;
}

// --- input -----------------------------------------------------------------------------------

void TMapCanvas::mousePressEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        FPointer = Event->position();
        if (Event->button() == Qt::MiddleButton || (Event->button() == Qt::LeftButton && FSpaceHeld)) {
            FPanning = true;
            FPanFrom = Event->position();
            return;
        }
        if (Spots()) CurrentTool().Press(ToolEvent(*Event));
        update();
    });
}

void TMapCanvas::mouseMoveEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (FPanning) {
            FPan += Event->position() - FPanFrom;
            FPanFrom = Event->position();
            update();
        } else if (Spots()) {
            CurrentTool().Move(ToolEvent(*Event));
        }
        FPointer = Event->position();
        Report(FPointer);
    });
}

void TMapCanvas::mouseReleaseEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (FPanning && (Event->button() == Qt::MiddleButton || Event->button() == Qt::LeftButton)) {
            FPanning = false;
            return;
        }
        if (Spots()) CurrentTool().Release(ToolEvent(*Event));
        update();
    });
}

void TMapCanvas::mouseDoubleClickEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (Spots() && !FPanning) CurrentTool().DoubleClick(ToolEvent(*Event));
    });
}

void TMapCanvas::wheelEvent(QWheelEvent* Event)
{
    GuardEntryPoint([&] {
        const QPoint delta = Event->angleDelta();
        if (Event->modifiers() & Qt::ControlModifier) {
            if (delta.y() != 0) SetZoom(delta.y() > 0 ? FZoom * ZoomStep : FZoom / ZoomStep, Event->position());
        } else {
            FPan += QPointF(delta) / 4.0;
            update();
        }
    });
}

void TMapCanvas::keyPressEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        if (CurrentTool().Key(*Event)) return;
        switch (Event->key()) {
        case Qt::Key_Space:
            FSpaceHeld = true;
            setCursor(Qt::OpenHandCursor);
            break;
        case Qt::Key_Escape: SetSelection({}); break;
        default: QWidget::keyPressEvent(Event);
        }
    });
}

void TMapCanvas::keyReleaseEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
            FSpaceHeld = false;
            setCursor(CurrentTool().Cursor());
        } else {
            QWidget::keyReleaseEvent(Event);
        }
    });
}

void TMapCanvas::Report(QPointF WidgetPoint)
{
    if (!Spots() || WidgetPoint.x() < 0) return;
    const QPoint pixel = PixelAt(WidgetPoint);
    QString text = tr("%1, %2").arg(pixel.x()).arg(pixel.y());
    const int spot = SpotAt(ToPicture(WidgetPoint));
    if (spot >= 0) {
        const QString name = Spots()->Items(spot)->Name();
        text += tr("  on %1").arg(name.isEmpty() ? tr("hot spot %1").arg(spot) : name);
    }
    text += tr("  zoom %1%").arg(std::lround(FZoom * 100));
    emit statusChanged(text);
}

// --- painting --------------------------------------------------------------------------------

void TMapCanvas::paintEvent(QPaintEvent*)
{
    GuardEntryPoint([&] {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 64, 64));
        painter.save();
        painter.translate(FPan);
        painter.scale(FZoom, FZoom);
        const QImage picture = PictureImage();
        if (!picture.isNull()) painter.drawImage(QPointF(0, 0), picture);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintOutlines(painter);
        CurrentTool().PaintPreview(painter);
        painter.restore();
        CurrentTool().PaintOverlay(painter);
    });
}

void TMapCanvas::PaintOutlines(QPainter& Painter) const
{
    if (!Spots()) return;
    for (int i = 0; i < Spots()->Count(); ++i) {
        const bool selected = std::binary_search(FSelection.begin(), FSelection.end(), i);
        QPen pen(selected ? QColor(255, 160, 0) : QColor(0, 200, 255), selected ? 2 : 1.5);
        pen.setCosmetic(true);
        Painter.setPen(pen);
        Painter.setBrush(selected ? QColor(255, 160, 0, 60) : QColor(0, 200, 255, 30));
        Painter.drawPath(OutlinePath(*Spots()->Items(i)));
    }
}
