// quizshot: opens the quiz window and plays part of a quiz through its controls, some right
// answers and a last miss, answering each message box at once; then prints "ready <window id>"
// and runs until the window is closed, so a screenshot shows a quiz in progress.
// Usage: quizshot [right answers, 12 by default]
#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/MessageBox.h>
#include "Unit2.h"

#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A point of the map where the hot spot at Index answers: the middle one of all such points.
QPoint PointOf(TVistrel& Map, int Index)
{
    const THotSpot* spot = Map.HotSpots()->Items(Index);
    std::vector<QPoint> points;
    for (int y = spot->Y(); y <= spot->Y() + spot->Height(); ++y)
        for (int x = spot->X(); x <= spot->X() + spot->Width(); ++x)
            if (Map.HotSpotAt(x, y) == Index) points.emplace_back(x, y);
    return points.empty() ? QPoint(-1, -1) : points[points.size() / 2];
}

void Click(TVistrel& Map, const QPoint& P)
{
    QTest::mouseMove(&Map, P);
    QTest::mouseClick(&Map, Qt::LeftButton, {}, P);
}

// The position of the hot spot whose ID is Id.
int IndexOf(TVistrel& Map, int Id)
{
    for (int i = 0; i < Map.HotSpots()->Count(); ++i)
        if (Map.HotSpots()->Items(i)->ID() == Id) return i;
    return -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form2);
    if (!Form2) return 1;
    const int right = argc > 1 ? std::clamp(atoi(argv[1]), 0, 33) : 12;
    SetMessageBoxHook([](const QString&, const QString&) {});
    Form2->Show();
    if (!QTest::qWaitForWindowExposed(Form2)) return 1;

    TVistrel& map = *Form2->Vistrel1;
    QTest::mouseClick(Form2->Button2, Qt::LeftButton, {}, QPoint(80, 12));
    for (int i = 0; i < right; ++i) Click(map, PointOf(map, IndexOf(map, Form2->CurrentQuestion)));
    // A miss: a country other than the one asked, which then stays selected in purple.
    const int asked = Form2->CurrentQuestion;
    for (int i = 0; i < map.HotSpots()->Count(); ++i)
        if (map.HotSpots()->Items(i)->ID() != asked && !map.HotSpots()->Items(i)->Down()) {
            Click(map, PointOf(map, i));
            break;
        }
    QTest::mouseMove(Form2, QPoint(300, 20));
    SetMessageBoxHook(nullptr);
    std::printf("ready %llu\n", static_cast<unsigned long long>(Form2->winId()));
    std::fflush(stdout);
    return Application->Run();
}
