// The control through Qt's accessibility API: its hot spots as children with names, places,
// states and a press action, and the focus and selection changes it announces.
#include <vistrel/control/VistrelAccessible.h>
#include "VistrelTesting.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Str(const QStringList& L)
{
    return L.join(" | ").toStdString();
}

// A shown, active window with the control at (20, 30): A (10, 10)-(50, 50) named "A" with hint
// "Alpha", B (60, 10)-(100, 50) with only the hint "Beta", C an ellipse in (110, 10)-(170, 50)
// with neither. Hot-spot and generic events are logged; announcements go to `said`.
struct Accessible : ::testing::Test {
    Accessible()
    {
        SetAnnouncementProbe([this](QAccessibleEvent& Event) { Record(Event); });
        top.resize(300, 300);
        before = new QPushButton("before", &top);
        before->setGeometry(0, 250, 80, 30);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetLeft(20);
        c->SetTop(30);
        c->SetTransparent(false);
        a = vt::AddRect(*c, 10, 10, 50, 50);
        a->SetName("A");
        a->SetHint("Alpha");
        b = vt::AddRect(*c, 60, 10, 100, 50);
        b->SetHint("Beta");
        e = vt::AddEllipse(*c, 110, 10, 170, 50);
        c->SetPicture(vt::SolidPicture(200, 200, clBlue).get());
        auto spot = [this](const char* what) {
            return [this, what](TVistrel*, THotSpot* S) { log << QStringLiteral("%1(%2)").arg(what).arg(S->Index()); };
        };
        c->OnHotSpotEnter = spot("Enter");
        c->OnHotSpotExit = spot("Exit");
        c->OnHotSpotClick = spot("Click");
        c->OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Down]"; };
        c->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Up]"; };
        c->OnClick = [this](TComponent*) { log << "[Click]"; };
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        iface = QAccessible::queryAccessibleInterface(c);
    }
    ~Accessible() override { SetAnnouncementProbe({}); }

    // Every event about one of the control's hot spots, checked to lead to that hot spot's
    // interface, as a screen reader would follow it.
    void Record(QAccessibleEvent& Event)
    {
        if (Event.object() != c || Event.child() < 0) return;
        EXPECT_EQ(Event.accessibleInterface(), Child(Event.child()));
        const char* kind = Event.type() == QAccessible::Focus             ? "Focus"
                           : Event.type() == QAccessible::SelectionAdd    ? "SelectionAdd"
                           : Event.type() == QAccessible::SelectionRemove ? "SelectionRemove"
                                                                          : "Other";
        said << QStringLiteral("%1(%2)").arg(kind).arg(Event.child());
    }

    QAccessibleInterface* Child(int I) const { return iface->child(I); }
    QRect Global(int X, int Y, int W, int H) const { return QRect(c->mapToGlobal(QPoint(X, Y)), QSize(W, H)); }

    QStringList log;  // declared first: the window's teardown may still raise events
    QStringList said;
    QWidget top;
    QPushButton* before;
    TVistrel* c;
    THotSpot* a;
    THotSpot* b;
    THotSpot* e;
    QAccessibleInterface* iface = nullptr;
};

}  // namespace

TEST_F(Accessible, TheHotSpotsAreTheControlsChildren)
{
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Pane);
    ASSERT_EQ(iface->childCount(), 3);
    struct Case {
        QString name, description;
        QRect rect;
    };
    const Case cases[] = {{"A", "Alpha", Global(10, 10, 40, 40)},
                          {"Beta", "Beta", Global(60, 10, 40, 40)},
                          {"", "", Global(110, 10, 60, 40)}};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* child = Child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_TRUE(child->isValid());
        EXPECT_EQ(child->role(), QAccessible::Button) << i;
        EXPECT_EQ(child->text(QAccessible::Name), cases[i].name) << i;
        EXPECT_EQ(child->text(QAccessible::Description), cases[i].description) << i;
        EXPECT_EQ(child->rect(), cases[i].rect) << i;
        EXPECT_EQ(child->parent(), iface) << i;
        EXPECT_EQ(iface->indexOfChild(child), i) << i;
        EXPECT_EQ(Child(i), child) << i;  // one interface per hot spot, kept
        EXPECT_EQ(iface->childAt(cases[i].rect.center().x(), cases[i].rect.center().y()), child) << i;
    }
    EXPECT_EQ(iface->childAt(c->mapToGlobal(QPoint(190, 190)).x(), c->mapToGlobal(QPoint(190, 190)).y()), nullptr);
    // The tree reached from the window leads to the same interfaces.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&top);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->child(window->indexOfChild(iface)), iface);
}

TEST_F(Accessible, StatesFollowSelectionPressAndKeyboardFocus)
{
    QAccessibleInterface* first = Child(0);
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(first->state().selectable);
    EXPECT_TRUE(first->state().focusable);
    a->SetSelected(true);
    EXPECT_TRUE(first->state().selected);
    b->SetDown(true);
    EXPECT_TRUE(Child(1)->state().pressed);
    EXPECT_FALSE(first->state().pressed);
    // Pressed also while the pointer holds the button on it.
    QTest::mouseMove(c, QPoint(130, 30));
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(130, 30));
    EXPECT_TRUE(Child(2)->state().pressed);
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(130, 30));
    EXPECT_FALSE(Child(2)->state().pressed);
    EXPECT_FALSE(Child(2)->state().focused);  // the pointer's hot spot is not focused
    EXPECT_EQ(iface->focusChild(), nullptr);
    c->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c, Qt::Key_Home);
    EXPECT_TRUE(first->state().focused);
    EXPECT_EQ(iface->focusChild(), first);
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_FALSE(first->state().focused);
}

TEST_F(Accessible, ThePressActionClicksTheHotSpot)
{
    QAccessibleInterface* second = Child(1);
    QAccessibleActionInterface* actions = second->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Str(log), "Enter(1) | [Down] | [Click] | [Up] | Click(1)");
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(second->state().selected);
    log.clear();
    actions->doAction(QAccessibleActionInterface::toggleAction());  // not offered: nothing
    EXPECT_EQ(Str(log), "");
}

TEST_F(Accessible, FocusAndSelectionChangesAreAnnounced)
{
    struct Step {
        std::function<void(Accessible&)> act;
        QStringList expected;
    };
    auto key = [](Qt::Key K) { return [K](Accessible&) { QTest::keyClick(QApplication::focusWidget(), K); }; };
    const std::vector<Step> steps{
        {key(Qt::Key_Tab), {"Focus(0)"}},
        {key(Qt::Key_Space), {"SelectionAdd(0)"}},
        {key(Qt::Key_Right), {"Focus(1)"}},
        {key(Qt::Key_Space), {"SelectionRemove(0)", "SelectionAdd(1)"}},  // single selection
        {[](Accessible& t) { t.b->SetSelectedColor(clPurple); }, {}},     // a redraw only
        {key(Qt::Key_Space), {"SelectionRemove(1)"}},
        {[](Accessible& t) { t.e->SetSelected(true); }, {"SelectionAdd(2)"}},  // by the program
        {[](Accessible& t) {  // by the pointer
             QTest::mouseMove(t.c, QPoint(20, 20));
             QTest::mouseClick(t.c, Qt::LeftButton, {}, QPoint(20, 20));
         },
         {"SelectionRemove(2)", "SelectionAdd(0)"}},
    };
    before->setFocus();
    for (const Step& s : steps) {
        said.clear();
        s.act(*this);
        EXPECT_EQ(Str(said), Str(s.expected)) << &s - steps.data();
    }
}

TEST_F(Accessible, RemovedHotSpotsAndADestroyedControlLeaveNoLiveInterface)
{
    QAccessibleInterface* third = Child(2);
    const QAccessible::Id thirdId = QAccessible::uniqueId(third);
    const QAccessible::Id firstId = QAccessible::uniqueId(Child(0));
    delete e;
    EXPECT_FALSE(third->isValid());
    EXPECT_TRUE(third->state().invalid);
    EXPECT_EQ(third->text(QAccessible::Name), "");
    EXPECT_EQ(third->rect(), QRect());
    EXPECT_TRUE(third->actionInterface()->actionNames().isEmpty());
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());  // nothing
    EXPECT_EQ(iface->childCount(), 2);
    EXPECT_EQ(Child(1)->text(QAccessible::Name), "Beta");
    // A hot spot added later gets an interface of its own.
    vt::AddRect(*c, 10, 60, 50, 100)->SetName("D");
    EXPECT_EQ(Child(2)->text(QAccessible::Name), "D");
    EXPECT_TRUE(Child(2)->isValid());
    // The control gone, none of its hot spots' interfaces is left.
    SetAnnouncementProbe({});
    delete c;
    EXPECT_EQ(QAccessible::accessibleInterface(firstId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(thirdId), nullptr);
}
