// The demo window through its real control: the layout, the status panel's texts in the order
// the pointer makes them, the hints, the click message and what the parts show meanwhile.
#include "TobrinWindow.h"

#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace demo;

namespace {

// Formats a list for failure messages, so that texts holding commas or spaces stay
// distinguishable: A and B print as "A", "B". An empty list prints as "", just like a list holding
// one empty string.
std::string Str(const QStringList& L)
{
    return ('"' + L.join("\", \"") + '"').toStdString();
}

// The text the panel is expected to take whenever the pointer leaves a part.
const QString Board = QStringLiteral("Motherboard");

}  // namespace

TEST(TobrinWindow, LaidOutAsDesigned)
{
    TobrinWindow w;
    ASSERT_TRUE(w.Exposed);
    TForm1& f = *w.Form;
    EXPECT_EQ(f.Caption(), QStringLiteral("Vistrel demo "));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vistrel demo "));
    // Outer size 426 x 385 as designed: the client area inside the designed frame.
    EXPECT_EQ(f.BoundsRect().topLeft(), QPoint(315, 136));
    // BoundsRect gives the outer position, while the client size is what remains of 426 x 385
    // after the frame is subtracted, so the two are checked separately.
    EXPECT_EQ(QSize(f.ClientWidth(), f.ClientHeight()), QSize(426, 385) - TForm::DesignFrame);
    EXPECT_EQ(f.Color(), clBtnFace);
    EXPECT_EQ(f.Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.Font()->Height(), -11);
    EXPECT_EQ(f.Font()->Color(), clWindowText);

    ASSERT_NE(f.Vistrel1, nullptr);
    EXPECT_EQ(f.Vistrel1->BoundsRect(), QRect(8, 24, 400, 265));
    EXPECT_TRUE(f.Vistrel1->AutoSize());
    EXPECT_TRUE(f.Vistrel1->ShowHint());
    EXPECT_EQ(f.Vistrel1->HotSpotCursor(), crDefault);
    EXPECT_EQ(f.Vistrel1->Color(), clBlack);
    EXPECT_EQ(f.Label1->Caption(), QStringLiteral("Explore the motherboard ..."));
    // The label sizes itself to its text in the window's font.
    EXPECT_EQ(f.Label1->BoundsRect(), QRect(QPoint(8, 8), f.Label1->TextExtent()));
    EXPECT_EQ(f.Label1->Height(), 13);
    EXPECT_EQ(f.Panel1->BoundsRect(), QRect(8, 296, 401, 41));
    EXPECT_EQ(f.Panel1->Caption(), QString());  // empty until the pointer meets a part
    EXPECT_EQ(f.Panel1->TabOrder(), 0);
    // The photograph is on screen, with no part highlighted.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(w.ShowsPlain(i)) << i;
}

TEST(TobrinWindow, PanelFollowsThePointer)
{
    struct Case {
        const char* gesture;
        std::function<void(TobrinWindow&)> act;
        QStringList panel;
    };
    // Each panel list holds the texts in the order they were set, repeats included. Comparing
    // whole lists therefore catches a missing, extra or swapped enter or exit, which the final
    // caption alone would not show.
    const std::vector<Case> cases{
        {"onto the battery", [](TobrinWindow& w) { w.Move(w.Inside(Battery)); }, {"Battery"}},
        {"from USB straight onto PS/2: exit before enter",
         [](TobrinWindow& w) {
             w.Move(w.Inside(USB));
             w.Move(w.Inside(PS2));
         },
         {"USB connectors", Board, "PS/2 keyboard and mouse connector"}},
        {"off a part onto the bare board",
         [](TobrinWindow& w) {
             w.Move(w.Inside(Slot1));
             // (190, 40) lies outside all ten outlines; the other tests use the same point as bare
             // board. If the form's outlines change, it has to stay clear of them.
             w.Move(QPoint(190, 40));
         },
         {"SLOT 1 CPU connector", Board}},
        {"leaving the photograph straight from a part: the exit twice",
         [](TobrinWindow& w) {
             // Moving off the part and leaving the control each set the board text, hence two
             // equal entries after "PCI slots".
             w.Move(w.Inside(PCI));
             w.Leave();
         },
         {"PCI slots", Board, Board}},
        {"leaving the photograph from the bare board: nothing",
         [](TobrinWindow& w) {
             w.Move(QPoint(190, 40));
             w.Leave();
         },
         {}},
    };
    for (const Case& k : cases) {
        // A new window for each case starts with no recorded texts and no hovered part, so the
        // cases don't depend on their order.
        TobrinWindow w;
        k.act(w);
        EXPECT_EQ(w.Panel, k.panel) << k.gesture << ": " << Str(w.Panel);
        // The last recorded text must be the one still displayed. back() needs a non-empty list,
        // so the case without entries is compared with an empty caption instead.
        EXPECT_EQ(w.Form->Panel1->Caption(), k.panel.isEmpty() ? QString() : k.panel.back()) << k.gesture;
        EXPECT_TRUE(w.Messages.isEmpty()) << k.gesture;
    }
}

// The pointer jumps from part to part with no stop on the bare board, so each step after the first
// also checks that the previous part was put back. Every step looks at the nine other parts,
// because a highlight drawn in the wrong place could damage any of them.
TEST(TobrinWindow, EveryPartHighlightsAndNamesItselfUnderThePointer)
{
    TobrinWindow w;
    for (int i = 0; i < 10; ++i) {
        w.Move(w.Inside(i));
        EXPECT_TRUE(w.ShowsHover(i)) << i;
        EXPECT_EQ(w.Form->Panel1->Caption(), w.Part(i)->Hint()) << i;
        for (int other = 0; other < 10; ++other) {
            if (other == i) continue;
            EXPECT_TRUE(w.ShowsPlain(other)) << i << " leaves " << other;
        }
    }
    // The last part has no successor in the loop to take the highlight from it, so this move
    // checks that it is put back too.
    w.Move(QPoint(190, 40));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(w.ShowsPlain(i)) << i;
}

TEST(TobrinWindow, HintIsThePartsDescription)
{
    TobrinWindow w;
    // Moves the pointer first, so that the control knows the part under it, then sends the tooltip
    // event directly instead of waiting for the hover delay. The event carries the position both
    // in the control's coordinates and in global ones. An empty result means that no tooltip is
    // visible.
    auto tip = [&](QPoint At) {
        w.Move(At);
        QHelpEvent help(QEvent::ToolTip, At, w.C->mapToGlobal(At));
        QApplication::sendEvent(w.C, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(w.Inside(Battery)), QStringLiteral("Battery"));
    EXPECT_EQ(tip(w.Inside(Drives)), QStringLiteral("HD and floppy connectors"));
    // The bare board shows the control's own hint, which is empty: no hint window.
    tip(QPoint(190, 40));
    // Qt hides a tooltip after a short delay, so the one from the previous part may still be
    // visible when tip returns. Its result is ignored and the disappearance is waited for.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST(TobrinWindow, ClickShowsTheMessageWithThePartPlainUntilItCloses)
{
    TobrinWindow w;
    // Both flags start at the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool plainDuring = false, hoverDuring = true;
    QString panelDuring;
    // Has to be set before the click, since it samples the window while the message is open; after
    // Click returns, the hover look is already back.
    w.InMessage = [&] {
        plainDuring = w.ShowsPlain(Slot1);
        hoverDuring = w.ShowsHover(Slot1);
        panelDuring = w.Form->Panel1->Caption();
    };
    w.Click(w.Inside(Slot1));
    EXPECT_EQ(w.Messages, QStringList({"You clicked on SLOT 1 CPU connector"}));
    EXPECT_TRUE(plainDuring);
    EXPECT_FALSE(hoverDuring);
    EXPECT_EQ(panelDuring, QStringLiteral("SLOT 1 CPU connector"));
    EXPECT_TRUE(w.ShowsHover(Slot1));  // back once the message is closed
    // A single entry shows that opening and closing the message caused no further exit or enter
    // text.
    EXPECT_EQ(w.Panel, QStringList({"SLOT 1 CPU connector"}));
}

TEST(TobrinWindow, PressKeepsTheHoverLookWithoutAnySelectedOrClickFill)
{
    for (int part : {USB, Memory, Battery}) {  // USB has an empty click picture
        TobrinWindow w;
        w.Move(w.Inside(part));
        w.Press(w.Inside(part));
        EXPECT_TRUE(w.ShowsHover(part)) << part;
        // A full paint builds the picture anew, so the hover look must survive it as well as the
        // drawing done when the pointer or button changes.
        w.C->Repaint();
        EXPECT_TRUE(w.ShowsHover(part)) << part << " after a full paint";
        w.Release(w.Inside(part));
        EXPECT_TRUE(w.ShowsHover(part)) << part;
        EXPECT_FALSE(w.Part(part)->Selected());
        w.Move(QPoint(190, 40));
        w.C->Repaint();
        EXPECT_TRUE(w.ShowsPlain(part)) << part;
        // Press and release on the same part count as one click, and neither the repaints nor
        // moving away adds a second message.
        EXPECT_EQ(w.Messages.size(), 1);
    }
}

TEST(TobrinWindow, PressReleasedElsewhereShowsNoMessage)
{
    struct Case {
        const char* where;
        QPoint release;
    };
    // A null point stands for "inside Memory", because that position can only be asked of a
    // window, which doesn't exist until the loop body runs. QPoint(0, 0) is null too, so it can't
    // serve as a release position here. (-20, 300) is left of and below the 400 x 265 photograph.
    for (const Case& k : {Case{"on another part", {}}, Case{"on the bare board", QPoint(190, 40)},
                          Case{"outside the photograph", QPoint(-20, 300)}}) {
        TobrinWindow w;
        const QPoint release = k.release.isNull() ? w.Inside(Memory) : k.release;
        w.Move(w.Inside(Chipset));
        w.Press(w.Inside(Chipset));
        w.Move(release);
        w.Release(release);
        EXPECT_TRUE(w.Messages.isEmpty()) << k.where;
        // The same two texts are expected for all three releases. Over Memory this means that a
        // pointer dragged there with the button down doesn't announce that part, not even once the
        // button is released.
        EXPECT_EQ(w.Panel, QStringList({"BX Chipset", Board})) << k.where << ": " << Str(w.Panel);
        EXPECT_TRUE(w.ShowsPlain(Chipset)) << k.where;
    }
}
