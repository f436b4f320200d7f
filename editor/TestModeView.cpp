/*
 * Borrows a live control, places it in a graphics scene at the canvas's zoom and pan, and reports
 * its hot-spot events as text. Show saves the control's parent and hint setting before changing
 * them, and Release puts them back; the destructor and each new Show release first, so one control
 * at most is held.
 */
#include "TestModeView.h"

#include <vistrel/control/Vistrel.h>

#include <QGraphicsProxyWidget>
#include <QScrollBar>

TTestModeView::TTestModeView(QWidget* Parent) : QGraphicsView(Parent), FScene(new QGraphicsScene(this))
{
    setScene(FScene);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    viewport()->setMouseTracking(true);  // the control hovers as in the program
}

TTestModeView::~TTestModeView() { Release(); }

void TTestModeView::Show(TVistrel* Control, double Zoom, QPointF Origin)
{
    Release();
    if (!Control) return;
    FControl = Control;
    FShowHintBefore = Control->ShowHint();
    FParentBefore = Control->parentWidget();
    Control->setParent(nullptr);
    Control->SetShowHint(true);
    FProxy = FScene->addWidget(Control);
    Control->show();
    resetTransform();
    scale(Zoom, Zoom);
    // The scene spans the control and the view's own area around the picture's origin, and is
    // scrolled so that the origin stands where the canvas shows it.
    const QPointF topLeft = -Origin / Zoom;
    // With Origin (30, 10) and Zoom 2 the view's top left is scene point (-15, -5), and the scroll
    // bars go to -30 and -10. Uniting with this area gives the scroll bars a range that reaches
    // there.
    const QRectF visible(topLeft, QSizeF(viewport()->width() / Zoom, viewport()->height() / Zoom));
    setSceneRect(visible.united(QRectF(0, 0, Control->width(), Control->height())));
    horizontalScrollBar()->setValue(qRound(topLeft.x() * Zoom));
    verticalScrollBar()->setValue(qRound(topLeft.y() * Zoom));
    FConnections = {
        connect(Control, &TVistrel::hotSpotEntered, this, [this](int I) { Report(tr("Enter"), I); }),
        connect(Control, &TVistrel::hotSpotExited, this, [this](int I) { Report(tr("Exit"), I); }),
        connect(Control, &TVistrel::hotSpotClicked, this, [this](int I) { Report(tr("Click"), I); }),
        connect(Control, &TVistrel::hotSpotRightClicked, this, [this](int I) { Report(tr("Right click"), I); }),
        connect(Control, &TVistrel::hotSpotDoubleClicked, this, [this](int I) { Report(tr("Double click"), I); }),
    };
    Control->setFocus();
}

void TTestModeView::Release()
{
    if (!FControl) return;
    for (const auto& connection : FConnections) disconnect(connection);
    FConnections.clear();
    FControl->hide();
    // A proxy deletes the widget it holds, so the control must be taken out before the proxy is
    // deleted.
    FProxy->setWidget(nullptr);
    FControl->setParent(FParentBefore);
    FScene->removeItem(FProxy);
    delete FProxy;
    FProxy = nullptr;
    FControl->SetShowHint(FShowHintBefore);
    FControl = nullptr;
}

void TTestModeView::Report(const QString& Event, int Index)
{
    if (!FControl || Index < 0 || Index >= FControl->HotSpots()->Count()) return;
    const THotSpot* spot = FControl->HotSpots()->Items(Index);
    // Falls back from the name to the hint, then to the index, so the report is never left without
    // a label.
    const QString name = !spot->Name().isEmpty() ? spot->Name()
                         : !spot->Hint().isEmpty() ? spot->Hint() : tr("hot spot %1").arg(Index);
    // Both texts go into one arg call, so a "%2" inside a hot spot's name is not taken for a
    // placeholder.
    emit reported(tr("%1: %2").arg(Event, name));
}
