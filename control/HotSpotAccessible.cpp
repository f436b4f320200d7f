/*
 * Answers accessibility queries about one hot spot, remembered by serial number and looked up
 * again for each query that concerns it. Index() is the gate: a result of zero or more proves that
 * the control is alive and still holds the hot spot, so the methods use Control() unchecked after
 * it. Once either is gone, queries return empty or invalid answers.
 */
#include "HotSpotAccessible.h"

#include "Vistrel.h"

#include <QWidget>

THotSpotAccessible::THotSpotAccessible(TVistrel* Control, std::shared_ptr<const bool> Alive,
                                       uint64_t Serial)
    : FControl(Control), FAlive(std::move(Alive)), FSerial(Serial)
{
}

int THotSpotAccessible::Index() const
{
    const TVistrel* control = Control();
    if (!control) return -1;
    const THotSpots& spots = *control->HotSpots();
    // Searches by serial because positions shift: if the hot spot before this one is removed,
    // index 5 becomes 4.
    for (int i = 0; i < spots.Count(); ++i)
        if (spots.Items(i)->Serial() == FSerial) return i;
    return -1;
}

QWindow* THotSpotAccessible::window() const
{
    const TVistrel* control = Control();
    // windowHandle() is null until the top-level widget has a native window.
    return control ? control->window()->windowHandle() : nullptr;
}

QAccessibleInterface* THotSpotAccessible::parent() const
{
    TVistrel* control = Control();
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

QString THotSpotAccessible::text(QAccessible::Text Kind) const
{
    const int index = Index();
    if (index < 0) return {};
    const THotSpot* spot = Control()->HotSpots()->Items(index);
    switch (Kind) {
    case QAccessible::Name: return spot->Name().isEmpty() ? spot->Hint() : spot->Name();
    case QAccessible::Description: return spot->Hint();
    default: return {};
    }
}

QRect THotSpotAccessible::rect() const
{
    const int index = Index();
    if (index < 0) return {};
    // Width or Height can be negative; normalizing gives a true top-left corner to map to the
    // screen.
    const QRect bounds = Control()->HotSpots()->Items(index)->GetBounds().normalized();
    return QRect(Control()->mapToGlobal(bounds.topLeft()), bounds.size());
}

QAccessible::State THotSpotAccessible::state() const
{
    QAccessible::State s;
    const int index = Index();
    if (index < 0) {
        s.invalid = true;
        return s;
    }
    const TVistrel* control = Control();
    const THotSpot* spot = control->HotSpots()->Items(index);
    s.focusable = true;
    s.selectable = true;
    s.selected = spot->Selected();
    s.pressed = spot->Down() || control->PressedIndex() == index;
    s.hotTracked = control->HoverIndex() == index;
    // The hover index also marks the focused hot spot, but only while the control has focus and
    // KeyboardCurrent() holds.
    s.focused = control->hasFocus() && control->KeyboardCurrent() && control->HoverIndex() == index;
    s.invisible = !control->isVisible();
    return s;
}

void* THotSpotAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // The cast adjusts the pointer to the second base; a plain this would be the wrong address.
    return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList THotSpotAccessible::actionNames() const
{
    return isValid() ? QStringList{pressAction()} : QStringList{};
}

void THotSpotAccessible::doAction(const QString& ActionName)
{
    const int index = Index();
    if (index >= 0 && ActionName == pressAction()) Control()->ClickHotSpot(index);
}

QStringList THotSpotAccessible::keyBindingsForAction(const QString& ActionName) const
{
    return ActionName == pressAction() ? QStringList{QStringLiteral("Space"), QStringLiteral("Return")}
                                       : QStringList{};
}
