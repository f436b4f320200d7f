/*
 * Presents a hot-spot control to assistive technologies as a pane with one child interface per hot
 * spot. A factory registered with Qt builds the pane's interface on request, and children are made
 * lazily, then cached by hot-spot serial. Both kinds hold the control's alive flag, so queries
 * arriving once its destruction has begun get empty answers. Announcements take a separate path,
 * through a replaceable probe and then Qt.
 */
#include "VistrelAccessible.h"

#include "HotSpotAccessible.h"
#include "Vistrel.h"

#include <unordered_set>

namespace {

std::function<void(QAccessibleEvent&)>& AnnouncementProbe()
{
    // One instance shared by the setter and both announcing functions, built on first use and so
    // independent of static initialisation order.
    static std::function<void(QAccessibleEvent&)> probe;
    return probe;
}

QAccessibleInterface* MakeVistrelAccessible(const QString& ClassName, QObject* Object)
{
    (void)ClassName;
    // By cast, not by name: the demo's variant and other subclasses get it too.
    auto* control = qobject_cast<TVistrel*>(Object);
    return control ? new TVistrelAccessible(control) : nullptr;
}

}  // namespace

void InstallVistrelAccessibleFactory()
{
    // The static's initialiser runs once, so later calls leave the factory list alone.
    static const bool installed = [] {
        QAccessible::installFactory(MakeVistrelAccessible);
        return true;
    }();
    (void)installed;
}

bool Announcing()
{
    return QAccessible::isActive() || AnnouncementProbe();
}

void Announce(QAccessibleEvent& Event)
{
    if (AnnouncementProbe()) AnnouncementProbe()(Event);
    QAccessible::updateAccessibility(&Event);
}

void SetAnnouncementProbe(std::function<void(QAccessibleEvent&)> Probe)
{
    AnnouncementProbe() = std::move(Probe);
}

TVistrelAccessible::TVistrelAccessible(TVistrel* Control)
    : QAccessibleWidget(Control, QAccessible::Pane), FControl(Control), FAlive(Control->Alive())
{
}

TVistrelAccessible::~TVistrelAccessible()
{
    // The map holds only ids; without this the children would stay in Qt's registry after their
    // parent.
    for (const auto& [spot, id] : FChildren) QAccessible::deleteAccessibleInterface(id);
}

QString TVistrelAccessible::text(QAccessible::Text Kind) const
{
    QString s = QAccessibleWidget::text(Kind);
    // Without an accessible name of its own, the control is called by its hint.
    if (s.isEmpty() && Kind == QAccessible::Name && Control()) s = Control()->Hint();
    return s;
}

int TVistrelAccessible::childCount() const
{
    const TVistrel* control = Control();
    return control ? control->HotSpots()->Count() : 0;
}

void TVistrelAccessible::DropChildrenOfRemovedHotSpots() const
{
    // Stays empty when the control is gone, and then every cached child is dropped.
    std::unordered_set<uint64_t> present;
    if (const TVistrel* control = Control())
        for (int i = 0; i < control->HotSpots()->Count(); ++i) present.insert(control->HotSpots()->Items(i)->Serial());
    for (auto it = FChildren.begin(); it != FChildren.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = FChildren.erase(it);
    }
}

QAccessibleInterface* TVistrelAccessible::child(int Index) const
{
    const TVistrel* control = Control();
    if (!control || Index < 0 || Index >= control->HotSpots()->Count()) return nullptr;
    // Interfaces of removed hot spots stay (invalid) until there are more interfaces than hot
    // spots, so a sweep costs little and they never pile up.
    if (FChildren.size() > static_cast<std::size_t>(control->HotSpots()->Count()))
        DropChildrenOfRemovedHotSpots();
    // Serials survive index shifts: after hot spot 0 is deleted, the former hot spot 1 is asked
    // for as 0 and still finds its own interface.
    const uint64_t serial = control->HotSpots()->Items(Index)->Serial();
    const auto found = FChildren.find(serial);
    // An id the registry no longer knows falls through, and a new interface replaces its entry.
    if (found != FChildren.end())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second)) return known;
    auto* made = new THotSpotAccessible(FControl, FAlive, serial);
    FChildren[serial] = QAccessible::registerAccessibleInterface(made);  // the registry owns it
    return made;
}

int TVistrelAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    const auto* spot = dynamic_cast<const THotSpotAccessible*>(Child);
    return spot && spot->parent() == this ? spot->Index() : -1;
}

QAccessibleInterface* TVistrelAccessible::childAt(int X, int Y) const
{
    const TVistrel* control = Control();
    if (!control) return nullptr;
    const QPoint at = control->mapFromGlobal(QPoint(X, Y));
    // Over no hot spot the index is -1, which child turns into null.
    return child(control->HotSpotAt(at.x(), at.y()));
}

QAccessibleInterface* TVistrelAccessible::focusChild() const
{
    const TVistrel* control = Control();
    // A hot spot that is current only through the pointer is not reported as focused.
    if (!control || !control->hasFocus() || !control->KeyboardCurrent()) return nullptr;
    return child(control->HoverIndex());
}
