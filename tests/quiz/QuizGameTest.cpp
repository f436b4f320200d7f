// Whole quizzes played through the real window and map control, offscreen, with the message
// boxes captured: the questions, the judging by ID, the marks on the map and the score.
#include "QuizWindow.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

using quiz::TQuizWindow;

namespace {

const QString Correct = QStringLiteral("Correct country selected!");
const QString MissPrefix = QStringLiteral("Sorry, you missed. This country is ");

// Asks every question of a quiz once: Answer(window, question number) plays each one.
std::vector<int> PlayQuiz(TQuizWindow& W, const std::function<void(int Asked)>& Answer)
{
    std::vector<int> asked;
    for (int turn = 0; turn < 40 && W.AskedNumber() >= 0 && W.Form->CurrentQuestion != -1; ++turn) {
        const int n = W.AskedNumber();
        EXPECT_EQ(W.Form->CurrentQuestion, n) << W.Question().toStdString();
        asked.push_back(n);
        Answer(n);
    }
    return asked;
}

}  // namespace

TEST(QuizGame, APerfectQuizAsksEachCountryOnceAndScores34)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    ASSERT_EQ(w.Count(), 34);
    w.Start();
    int answered = 0;
    // While each box is open the country is still selected (aqua) and the question unchanged.
    w.OnMessage = [&](const QString& Text) {
        if (Text != Correct) return;
        const int index = w.IndexOfId(w.AskedNumber());
        EXPECT_TRUE(w.Spot(index)->Selected());
        EXPECT_EQ(w.ShownAt(w.PointIn(index)), clAqua);
        EXPECT_EQ(w.ScoreCaption(), QStringLiteral("%1/34").arg(answered));
    };
    const auto asked = PlayQuiz(w, [&](int n) {
        EXPECT_EQ(w.ScoreCaption(), QStringLiteral("%1/34").arg(answered));
        w.AnswerRight();
        ++answered;
        EXPECT_EQ(w.Messages.last(), answered < 34 ? Correct : "Game over.\r\nYour score is 34/34");
        EXPECT_TRUE(w.Spot(w.IndexOfId(n))->Down());
    });
    EXPECT_EQ(asked.size(), 34u);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 34u);
    EXPECT_EQ(w.Messages.count(Correct), 34);
    EXPECT_EQ(w.Messages.size(), 35);
    EXPECT_EQ(w.ScoreCaption(), "34/34");
    EXPECT_EQ(w.Form->CurrentQuestion, -1);
    for (const QString& caption : w.Captions) EXPECT_EQ(caption, Application->Title());
    // Every country is marked lime.
    w.LeaveMap();
    for (int i = 0; i < w.Count(); ++i) EXPECT_EQ(w.ShownAt(w.PointIn(i)), clLime) << w.Spot(i)->Name().toStdString();
}

TEST(QuizGame, AMissConsumesTheQuestionAndMarksTheCountryPurple)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    w.Start();
    const int first = w.AskedNumber();
    ASSERT_GE(first, 0);
    const int wrong = w.IndexOfId((first + 1) % 34);
    bool checked = false;
    w.OnMessage = [&](const QString&) {
        if (checked) return;
        checked = true;
        // The country is purple before the message shows, and the question has not moved on.
        EXPECT_EQ(w.Spot(wrong)->SelectedColor(), clPurple);
        EXPECT_TRUE(w.Spot(wrong)->Selected());
        EXPECT_EQ(w.ShownAt(w.PointIn(wrong)), clPurple);
        EXPECT_EQ(w.AskedNumber(), first);
    };
    w.ClickSpot(wrong);
    EXPECT_EQ(w.Messages, QStringList{MissPrefix + w.Spot(wrong)->Name()});
    EXPECT_NE(w.AskedNumber(), first);
    EXPECT_EQ(w.ScoreCaption(), "0/34");

    // A country already answered right is a miss for another question, and turns purple.
    const int right = w.IndexOfId(w.AskedNumber());
    w.AnswerRight();
    EXPECT_EQ(w.Messages.last(), Correct);
    w.ClickSpot(right);
    EXPECT_EQ(w.Messages.last(), MissPrefix + w.Spot(right)->Name());
    EXPECT_EQ(w.Spot(right)->SelectedColor(), clPurple);

    // The rest of the quiz never asks the missed questions again.
    const auto rest = PlayQuiz(w, [&](int) { w.AnswerRight(); });
    EXPECT_EQ(rest.size(), 31u);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), first), 0);
    EXPECT_EQ(w.Messages.last(), "Game over.\r\nYour score is 32/34");
    EXPECT_EQ(w.ScoreCaption(), "32/34");
}

TEST(QuizGame, ClicksOutsideAQuizChangeNothingButTheMapsOwnLooks)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    const QPoint p = w.PointIn(0);
    // Before the first quiz the map uses the form's own colours: yellow hover, red selection.
    QTest::mouseMove(w.Map(), p);
    EXPECT_EQ(w.ShownAt(p), clYellow);
    w.ClickMap(p);
    EXPECT_EQ(w.ShownAt(p), clRed);
    EXPECT_TRUE(w.Messages.isEmpty());
    EXPECT_TRUE(w.Question().isEmpty());
    EXPECT_TRUE(w.ScoreCaption().isEmpty());

    // Starting a quiz switches to the quiz colours; the country left selected turns aqua.
    w.Start();
    w.LeaveMap();
    EXPECT_EQ(w.ShownAt(p), clAqua);

    // After the game is over, clicks change neither the score nor the labels.
    PlayQuiz(w, [&](int n) { w.ClickSpot(w.IndexOfId(n == 0 ? 1 : 0)); });
    const QString question = w.Question(), score = w.ScoreCaption();
    const qsizetype messages = w.Messages.size();
    EXPECT_EQ(score, "0/34");
    for (int i = 0; i < w.Count(); i += 5) w.ClickSpot(i);
    EXPECT_EQ(w.Messages.size(), messages);
    EXPECT_EQ(w.Question(), question);
    EXPECT_EQ(w.ScoreCaption(), score);
}

TEST(QuizGame, QuestionFiveAsksForLithuaniaAndLuxemburgWinsItsOverlap)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    const int lithuania = w.IndexOfId(5), luxemburg = w.IndexOfId(21), belgium = w.IndexOfId(22);
    ASSERT_EQ(luxemburg, 33);  // the last hot spot answers question 21
    // A point inside both Luxemburg's and Belgium's outlines belongs to Luxemburg.
    std::optional<QPoint> overlap;
    const THotSpot* lux = w.Spot(luxemburg);
    for (int y = lux->Y(); y <= lux->Y() + lux->Height() && !overlap; ++y)
        for (int x = lux->X(); x <= lux->X() + lux->Width() && !overlap; ++x)
            if (w.Spot(luxemburg)->HitTest(x, y) && w.Spot(belgium)->HitTest(x, y)) overlap = QPoint(x, y);
    ASSERT_TRUE(overlap) << "Luxemburg's outline does not overlap Belgium's";
    EXPECT_EQ(w.Map()->HotSpotAt(overlap->x(), overlap->y()), luxemburg);

    w.Start();
    bool lithuaniaMissed = false, fiveAsked = false, luxemburgMissed = false, luxemburgRight = false;
    PlayQuiz(w, [&](int n) {
        // The answer's message is the first one the click opens (the last answer adds game over).
        const qsizetype before = w.Messages.size();
        if (n == 5) {
            fiveAsked = true;
            EXPECT_EQ(w.Question(), "Click on country : Lithuania");
            w.ClickSpot(lithuania);
            EXPECT_EQ(w.Messages.value(before), Correct);
        } else if (n == 22) {
            luxemburgMissed = true;
            w.ClickMap(*overlap);  // Belgium asked, but the overlap answers Luxemburg
            EXPECT_EQ(w.Messages.value(before), MissPrefix + "Luxemburg");
        } else if (n == 21) {
            luxemburgRight = true;
            w.ClickMap(*overlap);
            EXPECT_EQ(w.Messages.value(before), Correct);
            EXPECT_TRUE(w.Spot(luxemburg)->Down());
        } else if (!lithuaniaMissed) {
            // Any other question will do; 21 and 22 are kept for the overlap, whenever drawn.
            lithuaniaMissed = true;
            w.ClickSpot(lithuania);
            EXPECT_EQ(w.Messages.value(before), MissPrefix + "Lithuania");
        } else {
            w.AnswerRight();
        }
    });
    EXPECT_TRUE(fiveAsked && lithuaniaMissed && luxemburgMissed && luxemburgRight);
}

TEST(QuizGame, ANewQuizHalfwayStartsAfresh)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    w.Start();
    std::vector<int> rightOnes;
    for (int i = 0; i < 16; ++i) {
        rightOnes.push_back(w.IndexOfId(w.AskedNumber()));
        w.AnswerRight();
    }
    // One miss leaves a country selected.
    const int missed = w.IndexOfId((w.AskedNumber() + 1) % 34);
    w.ClickSpot(missed);
    EXPECT_EQ(w.ScoreCaption(), "16/34");

    w.Start();
    EXPECT_EQ(w.ScoreCaption(), "0/34");
    EXPECT_GE(w.AskedNumber(), 0);
    EXPECT_EQ(w.Form->Score, 0);
    EXPECT_EQ(w.Form->QuestionPool->size(), 33u);
    w.LeaveMap();
    for (int i : rightOnes) {
        EXPECT_FALSE(w.Spot(i)->Down());
        EXPECT_NE(w.ShownAt(w.PointIn(i)), clLime);
    }
    EXPECT_TRUE(w.Spot(missed)->Selected());
    EXPECT_EQ(w.ShownAt(w.PointIn(missed)), clAqua);
    const auto asked = PlayQuiz(w, [&](int) { w.AnswerRight(); });
    EXPECT_EQ(asked.size(), 34u);
    EXPECT_EQ(w.Messages.last(), "Game over.\r\nYour score is 34/34");
}

TEST(QuizGame, TheNextQuestionWaitsUntilTheRealBoxIsClosed)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form);
    w.Start();
    SetMessageBoxHook(nullptr);  // the real modal box
    const QString before = w.Question();
    QString boxText, boxTitle, questionWhileOpen;
    int tries = 0;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++tries < 500) QTimer::singleShot(10, answer);
            return;
        }
        boxText = box->text();
        boxTitle = box->windowTitle();
        questionWhileOpen = w.Question();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, answer);
    w.AnswerRight();
    ASSERT_LT(tries, 500) << "no message box opened";
    EXPECT_EQ(boxText, Correct);
    EXPECT_EQ(boxTitle, Application->Title());
    EXPECT_EQ(questionWhileOpen, before);
    EXPECT_NE(w.Question(), before);
    EXPECT_EQ(w.ScoreCaption(), "1/34");
}
