/*
 * Gives a control click focus, Tab focus on request, and a tab chain rebuilt from all its siblings
 * when an order is set or the parent changes.
 */
#include "WinControl.h"

#include <QEvent>
#include <algorithm>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    setFocusPolicy(Qt::ClickFocus);
}

TWinControl::~TWinControl() = default;

void TWinControl::SetTabOrder(int Value)
{
    FTabOrder = Value;
    OrderSiblings();
}

void TWinControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::event(QEvent* Event)
{
    const bool handled = TControl::event(Event);
    // By now parentWidget() is the new parent, so the control is chained among its new siblings.
    if (Event->type() == QEvent::ParentChange) OrderSiblings();
    return handled;
}

void TWinControl::OrderSiblings()
{
    QWidget* parent = parentWidget();
    if (!parent) return;
    auto siblings = parent->findChildren<TWinControl*>(Qt::FindDirectChildrenOnly);
    // Stable, so orders 2, 0, 0 become 0, 0, 2 with the two zeros still in child order.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (qsizetype i = 1; i < siblings.size(); ++i) QWidget::setTabOrder(siblings[i - 1], siblings[i]);
}
