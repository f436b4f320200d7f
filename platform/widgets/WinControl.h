#pragma once
// TWinControl: a control that can take the keyboard focus and has a place in the tab order.
#include "Control.h"

/** A control the keyboard can reach. Among the controls of one parent, Tab moves through those
    with TabStop in increasing TabOrder (equal orders keep the order the controls were added). */
class TWinControl : public TControl {
    Q_OBJECT
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value);
    /** Whether Tab stops at the control; a press gives it the focus either way. */
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);

protected:
    bool event(QEvent* Event) override;

private:
    /** Chains the focus order of the parent's controls by TabOrder. */
    void OrderSiblings();

    int FTabOrder = 0;
    bool FTabStop = false;
};
