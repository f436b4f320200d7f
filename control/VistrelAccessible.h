#pragma once
// TVistrelAccessible: the control as assistive technologies see it, its hot spots as children.
#include <QAccessibleWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class TVistrel;

/** The control's accessibility interface: a pane whose children are its hot spots (one
    THotSpotAccessible each, made when first asked for and kept while the hot spot exists). */
class TVistrelAccessible : public QAccessibleWidget {
public:
    explicit TVistrelAccessible(TVistrel* Control);
    ~TVistrelAccessible() override;

    QString text(QAccessible::Text Kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    /** The control, or null once its destruction has begun. */
    TVistrel* Control() const { return *FAlive ? FControl : nullptr; }
    void DropChildrenOfRemovedHotSpots() const;

    TVistrel* FControl;
    std::shared_ptr<const bool> FAlive;
    mutable std::unordered_map<uint64_t, QAccessible::Id> FChildren;  // by hot-spot serial
};

/** Makes QAccessible build a TVistrelAccessible for every TVistrel (and subclass); idempotent. */
void InstallVistrelAccessibleFactory();

/** Whether announcements are wanted: assistive technology is listening, or a probe is set. */
bool Announcing();
/** Hands Event to assistive technologies (QAccessible::updateAccessibility), and to the probe
    when one is set. */
void Announce(QAccessibleEvent& Event);
/** Sees every announcement; empty for none. Tests set it: platforms without an accessibility
    bridge (offscreen) drop events before Qt's own update handler would see them. */
void SetAnnouncementProbe(std::function<void(QAccessibleEvent&)> Probe);
