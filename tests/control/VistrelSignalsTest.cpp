// The hot-spot signals beside the On* members, driven by real Qt pointer events: each signal
// follows its member at once, every connected receiver hears it, a destroyed one is dropped.
#include "VistrelTesting.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Str(const QStringList& L)
{
    return L.join(" | ").toStdString();
}

// A 200 x 200 control in a shown window: A (10, 10)-(50, 50), B (60, 10)-(100, 50).
struct Signals : ::testing::Test {
    Signals()
    {
        top.resize(300, 300);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
        vt::AddRect(*c, 10, 10, 50, 50)->SetName("A");
        vt::AddRect(*c, 60, 10, 100, 50)->SetName("B");
        c->SetPicture(vt::SolidPicture(200, 200, clWhite).get());
        auto member = [this](const char* what) {
            return [this, what](TVistrel*, THotSpot* S) { log << QStringLiteral("On%1(%2)").arg(what, S->Name()); };
        };
        c->OnHotSpotEnter = member("Enter");
        c->OnHotSpotExit = member("Exit");
        c->OnHotSpotClick = member("Click");
        c->OnHotSpotRightClick = member("RightClick");
        c->OnHotSpotDblClick = member("DblClick");
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    }

    // Connects every signal of the control to Receiver, logging "<tag>:<signal>(<index>)".
    void Listen(QObject* Receiver, const QString& Tag)
    {
        auto log = [this, Tag](const char* what) {
            return [this, Tag, what](int Index) { this->log << QStringLiteral("%1:%2(%3)").arg(Tag, what).arg(Index); };
        };
        QObject::connect(c, &TVistrel::hotSpotEntered, Receiver, log("entered"));
        QObject::connect(c, &TVistrel::hotSpotExited, Receiver, log("exited"));
        QObject::connect(c, &TVistrel::hotSpotClicked, Receiver, log("clicked"));
        QObject::connect(c, &TVistrel::hotSpotRightClicked, Receiver, log("rightClicked"));
        QObject::connect(c, &TVistrel::hotSpotDoubleClicked, Receiver, log("doubleClicked"));
    }

    QPoint InTop(int X, int Y) const { return c->mapTo(&top, QPoint(X, Y)); }

    QStringList log;  // declared first: the window's teardown may still raise events
    QWidget top;
    TVistrel* c;
};

}  // namespace

TEST_F(Signals, EveryReceiverHearsEachSignalRightAfterItsMember)
{
    QObject first, second;
    auto gone = std::make_unique<QObject>();
    Listen(&first, "r1");
    Listen(gone.get(), "gone");
    Listen(&second, "r2");
    gone.reset();  // disconnects itself
    log.clear();

    QWindow* window = top.windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, InTop(20, 20));                        // onto A
    QTest::mouseClick(window, Qt::LeftButton, {}, InTop(20, 20));   // click A
    QTest::mouseClick(window, Qt::RightButton, {}, InTop(20, 20));  // secondary click A
    QTest::mouseMove(window, InTop(70, 20));                        // A to B
    QTest::mouseDClick(window, Qt::LeftButton, {}, InTop(70, 20));  // double click B
    QTest::mouseMove(window, InTop(250, 250));                      // off the control

    auto step = [](const char* member, const char* signal, int index) {
        return QStringList{QString::fromLatin1(member), QStringLiteral("r1:%1(%2)").arg(signal).arg(index),
                           QStringLiteral("r2:%1(%2)").arg(signal).arg(index)};
    };
    const QStringList expected = step("OnEnter(A)", "entered", 0) + step("OnClick(A)", "clicked", 0)
        + step("OnRightClick(A)", "rightClicked", 0) + step("OnExit(A)", "exited", 0)
        + step("OnEnter(B)", "entered", 1) + step("OnClick(B)", "clicked", 1)
        + step("OnDblClick(B)", "doubleClicked", 1) + step("OnClick(B)", "clicked", 1)
        // leaving the control from B: the exit is raised twice
        + step("OnExit(B)", "exited", 1) + step("OnExit(B)", "exited", 1);
    EXPECT_EQ(Str(log), Str(expected));
}

TEST_F(Signals, SignalsWithoutMembersAndAfterAMemberThatRemovesItsHotSpot)
{
    QObject receiver;
    Listen(&receiver, "r");
    c->OnHotSpotEnter = nullptr;  // signals need no member
    c->OnHotSpotClick = [](TVistrel*, THotSpot* S) { delete S; };
    c->OnHotSpotExit = nullptr;
    // B is entered with nothing assigned, then A (index 0) goes during its own click: the
    // signal is not emitted for a hot spot that no longer exists.
    log.clear();
    QWindow* window = top.windowHandle();
    QTest::mouseMove(window, InTop(70, 20));
    QTest::mouseMove(window, InTop(20, 20));
    QTest::mouseClick(window, Qt::LeftButton, {}, InTop(20, 20));
    EXPECT_EQ(Str(log), "r:entered(1) | r:exited(1) | r:entered(0)");
    ASSERT_EQ(c->HotSpots()->Count(), 1);
    // Removing another hot spot in the member: the signal names the clicked one where it is now.
    vt::AddRect(*c, 110, 10, 150, 50)->SetName("C");
    c->OnHotSpotClick = [](TVistrel* C, THotSpot*) { delete C->HotSpots()->Items(0); };
    QTest::mouseMove(window, InTop(120, 20));
    log.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, InTop(120, 20));
    EXPECT_EQ(Str(log), "r:clicked(0)");
}
