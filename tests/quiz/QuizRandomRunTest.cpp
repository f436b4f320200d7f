// Thousands of random pointer gestures over the quiz window, delivered through the window as
// the window system would (grabs, enter and leave, double clicks), with every message box
// closed as it opens: nothing fails and the quiz's books always balance.
#include "QuizWindow.h"
#include <vistrel/core/Random.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

using quiz::TQuizWindow;

namespace {

uint64_t RunSeed()
{
    const QByteArray fixed = qgetenv("VISTREL_SEED");
    if (!fixed.isEmpty()) return fixed.toULongLong();
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TEST(QuizRandomRun, RandomGesturesKeepTheQuizConsistent)
{
    const uint64_t seed = RunSeed();
    std::cout << "VISTREL_SEED=" << seed << " replays this run\n";
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    SetRandSeed(seed);  // the quiz's questions replay too
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // The books: answers given and questions asked in the current quiz.
    int answers = 0, correct = 0, quizzes = 0, totalAnswers = 0;
    std::set<int> asked;
    bool started = false;
    auto note = [&] {
        const int q = w.Form->CurrentQuestion;
        if (q == -1 || asked.count(q)) return;
        asked.insert(q);
    };
    const TNotifyEvent start = w.Form->Button2->OnClick;
    w.Form->Button2->OnClick = [&](TComponent* Sender) {
        answers = correct = 0;
        asked.clear();
        started = true;
        ++quizzes;
        start(Sender);
        note();
    };
    w.OnMessage = [&](const QString& Text) {
        if (Text.startsWith("Game over.")) return;
        ++answers;
        ++totalAnswers;
        if (Text == "Correct country selected!") ++correct;
        // The question being answered is still the current one.
        EXPECT_TRUE(asked.count(w.Form->CurrentQuestion)) << "seed " << seed;
    };

    QWindow* window = w.Form->windowHandle();
    const QRect map = w.Form->Vistrel1->geometry();
    const QRect button = w.Form->Button2->geometry();
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    // Anywhere in the window: the map, its margins, the button, the labels.
    auto anywhere = [&] { return QPoint(uniform(0, w.Form->width() - 1), uniform(0, w.Form->height() - 1)); };
    for (int step = 0; step < 5000; ++step) {
        const int action = uniform(0, 99);
        if (action < 40) {
            QTest::mouseMove(window, anywhere());
        } else if (action < 60) {
            QTest::mousePress(window, buttons[uniform(0, 4)], {}, anywhere());
        } else if (action < 80) {
            QTest::mouseRelease(window, buttons[uniform(0, 4)], {}, anywhere());
        } else if (action < 85) {
            const QPoint on = button.topLeft() + QPoint(uniform(0, button.width() - 1), uniform(0, button.height() - 1));
            QTest::mouseClick(window, Qt::LeftButton, {}, on);
        } else {
            // A click on a country, the common way through a quiz.
            const QPoint p = w.PointIn(uniform(0, w.Count() - 1)) + map.topLeft();
            QTest::mouseMove(window, p);
            QTest::mouseClick(window, Qt::LeftButton, {}, p);
        }
        note();
        TForm2& f = *w.Form;
        ASSERT_LE(f.Score, answers) << "step " << step << ", seed " << seed;
        ASSERT_EQ(f.Score, correct) << "step " << step << ", seed " << seed;
        ASSERT_GE(f.CurrentQuestion, -1);
        ASSERT_LT(f.CurrentQuestion, 34);
        if (f.CurrentQuestion != -1) {
            // Asked once each: what was asked and what is left make the whole quiz.
            ASSERT_EQ(asked.size() + f.QuestionPool->size(), 34u) << "step " << step << ", seed " << seed;
            ASSERT_EQ(answers + 1, static_cast<int>(asked.size())) << "step " << step << ", seed " << seed;
        }
        if (started) {
            ASSERT_EQ(f.lblScore->Caption(), QStringLiteral("%1/34").arg(f.Score));
        }
    }
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(window, b, {}, QPoint(1, 1));
    // The run went through quizzes and answers, not only past them.
    EXPECT_GT(quizzes, 10);
    EXPECT_GT(totalAnswers, 300);
}
