#pragma once
// TTestModeView: the live control as the program shows it, at the editor's zoom and pan.
#include <QGraphicsView>
#include <QMetaObject>
#include <QPointF>
#include <vector>

class QGraphicsProxyWidget;
class TVistrel;

/** Shows the map's own control, working as in the program (hover and click looks, hints,
    events), scaled by the canvas's zoom with the picture's origin where the canvas has it, and
    says in the status line which hot-spot event the control raised. The control is lent:
    Release gives it back, free-standing and hidden, with its ShowHint as it was. */
class TTestModeView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TTestModeView(QWidget* Parent = nullptr);
    ~TTestModeView() override;

    /** Shows Control at Zoom with its top left at Origin (in this view's coordinates). */
    void Show(TVistrel* Control, double Zoom, QPointF Origin);
    void Release();
    TVistrel* Control() const { return FControl; }

signals:
    /** "Enter: Italy", "Click: Italy"... */
    void reported(const QString& Text);

private:
    void Report(const QString& Event, int Index);

    QGraphicsScene* FScene;
    QGraphicsProxyWidget* FProxy = nullptr;
    TVistrel* FControl = nullptr;
    bool FShowHintBefore = false;
    QWidget* FParentBefore = nullptr;  // a scene takes only a widget of no parent
    std::vector<QMetaObject::Connection> FConnections;
};
