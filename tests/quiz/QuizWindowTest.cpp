// The quiz window as read from its form data: layout and looks, the credit link and its
// settings, and the form data written back as it was read.
#include <vistrel/widgets/ApplicationFonts.h>
#include <vistrel/stream/FormText.h>
#include "QuizWindow.h"
#include <vistrel/forms/Writer.h>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using quiz::TQuizWindow;

namespace {

QRect Bounds(const TControl* C)
{
    // Read from the control's own properties, the ones the form data sets, so that a whole box
    // compares as one value and a mismatch in position or size shows in a single failure.
    return QRect(C->Left(), C->Top(), C->Width(), C->Height());
}

}  // namespace

TEST(QuizWindow, OpensCentredWithItsDesignedLayout)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    TForm2& f = *w.Form;
    EXPECT_EQ(f.Caption(), "Corvella");
    EXPECT_EQ(QSize(f.ClientWidth(), f.ClientHeight()), QSize(416, 568));
    EXPECT_EQ(Bounds(f.Vistrel1), QRect(8, 95, 400, 407));
    EXPECT_EQ(f.Vistrel1->Picture()->Width(), 400);
    EXPECT_EQ(f.Vistrel1->Picture()->Height(), 407);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A centre is rounded to whole pixels, and so is the window's position, so an odd difference
    // between screen and frame sizes can shift it by one. The frame is measured, title bar
    // included, not just the client area.
    EXPECT_NEAR(f.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(f.frameGeometry().center().y(), screen.center().y(), 1);

    EXPECT_EQ(Bounds(f.Button2), QRect(8, 8, 161, 25));
    EXPECT_EQ(f.Button2->Caption(), "Start new quiz");
    EXPECT_EQ(f.Button2->TabOrder(), 1);
    EXPECT_EQ(f.Label2->Caption(), "Score:");
    EXPECT_EQ(f.Label1->Caption(), "Demo for TVistrel by");
    EXPECT_EQ(QPoint(f.lblQuestion->Left(), f.lblQuestion->Top()), QPoint(8, 47));
    EXPECT_EQ(QPoint(f.lblScore->Left(), f.lblScore->Top()), QPoint(80, 512));
    EXPECT_TRUE(f.lblQuestion->Caption().isEmpty());
    EXPECT_TRUE(f.lblScore->Caption().isEmpty());
    EXPECT_EQ(f.lblQuestion->Font()->Height(), -21);
    EXPECT_EQ(f.Font()->Name(), "Tahoma");
    EXPECT_EQ(f.Font()->Height(), -11);
    EXPECT_EQ(f.Label1->Font()->Name(), "Tahoma");  // from the window
    // Auto-sized labels are measured in whatever font is installed. A substitute for Tahoma would
    // give other widths and heights, so without it only the positions above are checked.
    if (RegisterApplicationFonts().contains("Tahoma")) {
        // With the designed font the labels keep their designed sizes.
        EXPECT_EQ(Bounds(f.lblQuestion), QRect(8, 47, 7, 25));
        EXPECT_EQ(Bounds(f.Label2), QRect(8, 512, 59, 25));
        EXPECT_EQ(Bounds(f.lblScore), QRect(80, 512, 7, 25));
        EXPECT_EQ(f.Label1->Height(), 13);
    }
    // The link looks like one.
    EXPECT_EQ(f.Label3->Font()->Color(), clBlue);
    EXPECT_EQ(f.Label3->Font()->Style(), TFontStyles(fsUnderline));
    EXPECT_EQ(f.Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(QPoint(f.Label3->Left(), f.Label3->Top()), QPoint(151, 552));
    // The map's settings as stored.
    EXPECT_TRUE(f.Vistrel1->AutoSize());
    EXPECT_EQ(f.Vistrel1->Color(), clBlack);
    EXPECT_EQ(f.Vistrel1->SelectionMode(), smSingleSelect);
    EXPECT_FALSE(f.Vistrel1->ShowHint());
    EXPECT_EQ(f.Vistrel1->Version(), "1.5.0.0");
}

TEST(QuizWindow, TheLinkOpensOnlyTheConfiguredWebAddress)
{
    struct Case {
        const char* address;
        const char* caption;
        const char* shownCaption;
        QList<QUrl> opened;
    };
    // Address and caption fall back separately: an empty one takes the built-in value. A refused
    // address does not fall back, so the file row shows the default caption yet opens nothing, and
    // the last row keeps its caption "run" while its link stays dead.
    const Case cases[] = {
        {"", "", "corvella.example.org", {QUrl("https://corvella.example.org")}},
        {"https://quiz.example.net/play?lang=en", "quiz.example.net", "quiz.example.net",
         {QUrl("https://quiz.example.net/play?lang=en")}},
        {"file:///etc/passwd", "", "corvella.example.org", {}},
        {"xterm -e sh", "run", "run", {}},
    };
    for (const Case& k : cases) {
        TQuizWindow w([&](const QString& Dir) { quiz::WriteLinkSettings(Dir, k.address, k.caption); });
        ASSERT_TRUE(w.Form);
        EXPECT_EQ(w.Form->Label3->Caption(), k.shownCaption) << k.address;
        // One right answer gives the question, the score and the current number values that a
        // stray effect of the link would disturb. It also opens the single message counted at the
        // end of the loop, so the link itself must add none.
        w.Start();
        w.AnswerRight();
        const QString question = w.Question(), score = w.ScoreCaption();
        const int current = w.Form->CurrentQuestion;
        QTest::mouseClick(w.Form->Label3, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(w.Opened, k.opened) << k.address;
        EXPECT_EQ(w.Question(), question);
        EXPECT_EQ(w.ScoreCaption(), score);
        EXPECT_EQ(w.Form->CurrentQuestion, current);
        EXPECT_EQ(w.Messages.size(), 1);
    }
}

TEST(QuizWindow, FormDataWritesBackAsItWasRead)
{
    TQuizWindow w(nullptr, false);  // not yet placed on the screen
    ASSERT_TRUE(w.Form);
    QFile resource(":/forms/Unit2");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QString stored = QString::fromLatin1(TFormText::BinaryToText(resource.readAll()));
    // Auto-sized labels take the size of their text in the installed fonts.
    for (const TLabel* l : {w.Form->lblQuestion, w.Form->Label2, w.Form->lblScore, w.Form->Label1, w.Form->Label3}) {
        // The lazy group skips only lines indented by at least four spaces. The label's own "end"
        // is indented by two, so the match cannot run on into the next object and change the wrong
        // size.
        const QRegularExpression size(QStringLiteral("(object %1: TLabel\\n(?:    .*\\n)*?    Width = )\\d+\\n    Height = \\d+")
                                          .arg(l->Name()));
        ASSERT_TRUE(size.match(stored).hasMatch()) << l->Name().toStdString();
        // For a width of 59 the replacement starts with \159. Qt reads a second digit into the
        // group number only if that many groups exist; with one group this is group 1 followed by
        // 59.
        stored.replace(size, QStringLiteral("\\1%1\n    Height = %2").arg(l->Width()).arg(l->Height()));
    }
    TWriter writer;
    writer.WriteRootComponent(w.Form);
    // The picture is left out: the bitmap writer stores 24 bits per pixel where the map was
    // read at 4.
    const QRegularExpression picture(QStringLiteral("    Picture.Data = \\{[^}]*\\}"));
    // If the pattern stopped matching, neither text would be shortened and the comparison would
    // fail on picture data instead of here.
    ASSERT_TRUE(picture.match(stored).hasMatch());
    stored.replace(picture, "    Picture.Data = {...}");
    const QStringList written = QString::fromLatin1(TFormText::BinaryToText(writer.Data()))
                                    .replace(picture, "    Picture.Data = {...}")
                                    .split('\n');
    const QStringList expected = stored.split('\n');
    // Running to the longer list catches lines missing at the end, since value() gives an empty
    // string past it. The first difference stops the test, because one extra line would shift all
    // those after it.
    for (qsizetype i = 0; i < std::max(written.size(), expected.size()); ++i)
        ASSERT_EQ(written.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

TEST(QuizWindow, ClosingTheWindowEndsTheProgramAndFreesThePool)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    EXPECT_EQ(Application->MainForm(), w.Form);
    w.Start();
    // Run() blocks in the event loop, so the close has to be queued beforehand; it is delivered
    // once the loop is running.
    QTimer::singleShot(0, [&] { w.Form->Close(); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Application->Terminated());
    // Closing frees the pool but leaves the form object alive, which is why its fields can still
    // be read here.
    EXPECT_EQ(w.Form->QuestionPool, nullptr);
    EXPECT_FALSE(w.Form->isVisible());
    // Nothing the window could still receive fails on the freed pool.
    w.Form->Button2Click(w.Form->Button2);
    w.Form->NextQuestion();
    // A missing pool must not pass for one that has run out of questions, which would bring up the
    // "Game over" box.
    EXPECT_EQ(w.Messages.size(), 0);
}
