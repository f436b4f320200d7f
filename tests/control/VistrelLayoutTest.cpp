// The control inside Qt layouts: its size hint, and what AutoSize and Stretch ask of a layout.
#include "VistrelTesting.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with a label and the control in a box layout (vertical or horizontal).
struct InLayout {
    explicit InLayout(QBoxLayout::Direction Direction)
    {
        layout = new QBoxLayout(Direction, &top);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        label = new QLabel("Caption");
        c = new TVistrel(nullptr);
        layout->addWidget(label);
        layout->addWidget(c);
    }
    // Shows the window at Size and lets the layout settle.
    void ShowAt(QSize Size)
    {
        top.resize(Size);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        Settle();
    }
    void Settle()
    {
        QApplication::processEvents();  // the layout request posted by updateGeometry
        layout->activate();
    }
    QWidget top;
    QBoxLayout* layout;
    QLabel* label;
    TVistrel* c;
};

}  // namespace

TEST(VistrelLayout, SizeHintIsThePictureOrTheSizeTheProgramGave)
{
    TVistrel c(nullptr);
    EXPECT_EQ(c.sizeHint(), QSize(200, 200));
    c.SetBounds(0, 0, 120, 80);
    EXPECT_EQ(c.sizeHint(), QSize(120, 80));
    c.SetPicture(vt::SolidPicture(300, 150, clWhite).get());
    EXPECT_EQ(c.sizeHint(), QSize(300, 150));
    c.setGeometry(0, 0, 500, 500);  // a layout's sizing leaves the hint alone
    TPicture none;
    c.SetPicture(&none);
    EXPECT_EQ(c.sizeHint(), QSize(120, 80));
}

TEST(VistrelLayout, PolicyFollowsAutoSizeAndStretch)
{
    struct Case {
        bool autoSize, stretch;
        QSizePolicy::Policy expected;
    };
    for (const Case& k : {Case{false, false, QSizePolicy::Preferred}, Case{true, false, QSizePolicy::Fixed},
                          Case{false, true, QSizePolicy::Expanding}}) {
        TVistrel c(nullptr);
        c.SetAutoSize(k.autoSize);
        c.SetStretch(k.stretch);
        EXPECT_EQ(c.sizePolicy().horizontalPolicy(), k.expected) << k.autoSize << k.stretch;
        EXPECT_EQ(c.sizePolicy().verticalPolicy(), k.expected) << k.autoSize << k.stretch;
    }
    // Turning one on turns the other off, and the policy follows the one left on.
    TVistrel c(nullptr);
    c.SetAutoSize(true);
    c.SetStretch(true);
    EXPECT_EQ(c.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    c.SetAutoSize(true);
    EXPECT_EQ(c.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST(VistrelLayout, AutoSizeKeepsThePictureSizeInAGrowingWindow)
{
    for (QBoxLayout::Direction direction : {QBoxLayout::TopToBottom, QBoxLayout::LeftToRight}) {
        InLayout w(direction);
        w.c->SetAutoSize(true);
        w.c->SetPicture(vt::SolidPicture(120, 90, clWhite).get());
        w.ShowAt(QSize(500, 400));
        EXPECT_EQ(w.c->size(), QSize(120, 90)) << direction;
        // A new picture: the layout gives the control the new size.
        w.c->SetPicture(vt::SolidPicture(160, 70, clWhite).get());
        w.Settle();
        EXPECT_EQ(w.c->size(), QSize(160, 70)) << direction;
        // The window cannot be made smaller than the picture along the layout's direction.
        const QSize least = w.top.minimumSizeHint();
        if (direction == QBoxLayout::TopToBottom) EXPECT_GE(least.height(), 70 + w.label->minimumSizeHint().height());
        else EXPECT_GE(least.width(), 160 + w.label->minimumSizeHint().width());
    }
}

TEST(VistrelLayout, StretchTakesTheRoomAndItsHotSpotsFollow)
{
    InLayout w(QBoxLayout::TopToBottom);
    w.c->SetPicture(vt::SolidPicture(100, 100, clWhite).get());
    THotSpot* s = vt::AddRect(*w.c, 10, 20, 30, 40);
    w.c->SetStretch(true);
    w.ShowAt(QSize(400, 300));
    const int labelHeight = w.label->height();
    EXPECT_EQ(w.c->size(), QSize(400, 300 - labelHeight));
    // The hot spot now sits at its picture position scaled to the control's size.
    const double sx = 400 / 100.0, sy = (300 - labelHeight) / 100.0;
    EXPECT_EQ(s->X(), qRound(10 * sx));
    EXPECT_NEAR(s->Y(), 20 * sy, 1);
    EXPECT_EQ(w.c->HotSpotAt(qRound(20 * sx), qRound(30 * sy)), 0);
    w.top.resize(200, 300);
    w.Settle();
    EXPECT_EQ(w.c->width(), 200);
    EXPECT_EQ(s->X(), qRound(10 * 2.0));
}

TEST(VistrelLayout, WithoutPictureOrSwitchesTheGivenSizeIsPreferred)
{
    InLayout w(QBoxLayout::LeftToRight);
    w.c->SetBounds(0, 0, 150, 60);
    w.ShowAt(w.top.sizeHint());
    EXPECT_EQ(w.c->size(), QSize(150, 60));
    w.top.resize(600, 200);
    w.Settle();
    EXPECT_GT(w.c->width(), 150);  // preferred: it may grow
    EXPECT_EQ(w.c->sizeHint(), QSize(150, 60));
}
