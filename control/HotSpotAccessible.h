#pragma once
// THotSpotAccessible: one hot spot as assistive technologies see it.
#include <QAccessible>
#include <cstdint>
#include <memory>

class TVistrel;

/** A hot spot as a button: named by its Name (or its Hint), described by its Hint, placed at
    its outline's bounds, selectable, pressable with the press action. Valid while the control
    lives and holds the hot spot. */
class THotSpotAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    THotSpotAccessible(TVistrel* Control, std::shared_ptr<const bool> Alive, uint64_t Serial);

    bool isValid() const override { return Index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QStringList actionNames() const override;
    void doAction(const QString& ActionName) override;
    QStringList keyBindingsForAction(const QString& ActionName) const override;

    /** The hot spot's position in its control, or -1 once it (or the control) is gone. */
    int Index() const;

private:
    TVistrel* Control() const { return *FAlive ? FControl : nullptr; }

    TVistrel* FControl;
    std::shared_ptr<const bool> FAlive;
    uint64_t FSerial;  // the hot spot's, never another's
};
