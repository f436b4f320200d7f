// Both web exports in a real browser (headless Chromium through its DevTools protocol, driven
// by tests/web/driver.py) against the control: what answers at each pixel, what each look
// shows, the keyboard, a resized page, a tap, and a change of hover on a page of 20,000.
#include "BrowserRun.h"
#include "WebMaps.h"

#include <vistrel/authoring/ControlPicture.h>
#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/WebPage.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/graphics/ImageBytes.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE returns from the enclosing function, which must return void; that is why the writing
// has its own helper. A failed write marks the test as failed, but the caller goes on.
void Save(const QString& Path, const QByteArray& Data)
{
    const QString error = WriteWholeFile(Path, Data);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

// Writes two files side by side, Name.png and Name.html. The page refers to the picture by its
// bare file name, so both must stay in the same folder.
QString HtmlPage(TVistrel& Control, const QString& Dir, const QString& Name)
{
    THtmlPageOptions options;
    options.PictureSource = Name + QLatin1String(".png");
    options.Title = Name;
    Save(QDir(Dir).filePath(Name + QLatin1String(".png")), EncodeImage(ControlPicture(Control), "PNG"));
    const QString page = QDir(Dir).filePath(Name + QLatin1String(".html"));
    Save(page, WriteHtmlImageMap(Control, options));
    return page;
}

// The "-web" suffix keeps this page apart from the one HtmlPage writes for the same Name in the
// same folder.
QString WebPage(TVistrel& Control, const QString& Dir, const QString& Name)
{
    const QString page = QDir(Dir).filePath(Name + QLatin1String("-web.html"));
    Save(page, WriteWebPage(Control, Name));
    return page;
}

// The fields shared by the tasks; callers insert what their type needs besides, such as points,
// steps or the output folder. Results are looked up by Id after the run, so each Id within one run
// must be different.
QJsonObject Task(const char* Type, const QString& Id, const QString& Page, const TVistrel& Control)
{
    return {{QStringLiteral("type"), QLatin1String(Type)}, {QStringLiteral("id"), Id},
            {QStringLiteral("page"), Page}, {QStringLiteral("width"), Control.Width()},
            {QStringLiteral("height"), Control.Height()}};
}

QJsonArray Point(QPoint P) { return {P.x(), P.y()}; }

// Pixels where the answer changes to the right or below (the hardest to get right), then
// pixels anywhere, Count in all.
std::vector<QPoint> SamplePoints(const TVistrel& Control, int Count)
{
    std::vector<QPoint> edges, points;
    for (int y = 0; y + 1 < Control.Height(); ++y)
        for (int x = 0; x + 1 < Control.Width(); ++x) {
            // The loops stop one short of the last column and row, so the neighbours at x + 1 and
            // y + 1 exist. If (9, 4) answers 2 and (10, 4) answers -1, then (9, 4) is collected as
            // an edge.
            const int here = Control.HotSpotAt(x, y);
            if (here != Control.HotSpotAt(x + 1, y) || here != Control.HotSpotAt(x, y + 1)) edges.emplace_back(x, y);
        }
    // The fixed seed picks the same points for the same map on each run, so a failure can be
    // repeated.
    QRandomGenerator random(7);
    // Half of Count comes from the edges, and the loop below fills up the rest: 150 gives 75 and
    // 75. An edge pixel may be drawn twice. A map without edges gets all its points from the
    // second loop.
    for (int i = 0; i < Count / 2 && !edges.empty(); ++i) points.push_back(edges[random.bounded(int(edges.size()))]);
    while (int(points.size()) < Count)
        points.emplace_back(random.bounded(Control.Width()), random.bounded(Control.Height()));
    return points;
}

// Keeps the order, since the browser's answers are later compared by position with those of
// Answered for the same points.
QJsonArray Points(const std::vector<QPoint>& Points)
{
    QJsonArray array;
    for (const QPoint& p : Points) array.append(Point(p));
    return array;
}

// Reads a list such as "3,-1,0" into 3, -1, 0. Empty parts are skipped, so an empty or absent
// answer gives an empty list instead of a single 0, and Agreement then reports the wrong count.
std::vector<int> Numbers(const QString& Joined)
{
    std::vector<int> numbers;
    for (const QString& n : Joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) numbers.push_back(n.toInt());
    return numbers;
}

// The share of pixels answered as the control answers, and where the first few differ.
double Agreement(const std::vector<int>& Expected, const std::vector<int>& Got, int Width, std::string& Where)
{
    // Both lists hold one answer per pixel, row by row. With different lengths the positions no
    // longer stand for the same pixels, so nothing is compared and the share is 0.
    if (Expected.size() != Got.size()) {
        Where = "answered " + std::to_string(Got.size()) + " of " + std::to_string(Expected.size()) + " pixels";
        return 0;
    }
    std::size_t same = 0;
    // The position gives the pixel back: with Width 100, entry 250 is x = 50, y = 2. Differences
    // are added to Where while it is shorter than 300 characters, which keeps the message readable
    // when a whole area is wrong.
    for (std::size_t i = 0; i < Expected.size(); ++i) {
        if (Expected[i] == Got[i]) ++same;
        else if (Where.size() < 300)
            Where += " (" + std::to_string(i % Width) + "," + std::to_string(i / Width) + "): " +
                     std::to_string(Got[i]) + " for " + std::to_string(Expected[i]);
    }
    return Expected.empty() ? 1.0 : double(same) / double(Expected.size());
}

// What the control itself answers at the same points in the same order, as the expected side of
// the pointer checks.
std::vector<int> Answered(const std::vector<QPoint>& At, const TVistrel& Control)
{
    std::vector<int> answers;
    for (const QPoint& p : At) answers.push_back(Control.HotSpotAt(p.x(), p.y()));
    return answers;
}

std::vector<int> Ints(const QJsonArray& Array)
{
    std::vector<int> ints;
    for (const QJsonValue& v : Array) ints.push_back(v.toInt());
    return ints;
}

// The answers a screenshot of hot spots filled with their index + 1 shows.
std::vector<int> FilledAnswers(const QString& Screenshot)
{
    // A screenshot that cannot be loaded becomes a null image of height 0, hence an empty list,
    // which Agreement counts as 0.
    const QImage shot = QImage(Screenshot).convertToFormat(QImage::Format_RGB32);
    std::vector<int> answers;
    // RGB32 pixels carry an opaque alpha byte, which the mask removes. The colour is the index +
    // 1, so black (0) turns into -1, no hot spot, 0x000001 into 0 and 0x000100 into 255. Rows go
    // from top to bottom, the order Agreement expects.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) answers.push_back(int(shot.pixel(x, y) & 0xffffffu) - 1);
    return answers;
}

// A macro because GTEST_SKIP and ASSERT_FALSE must return from the test body itself, not from a
// helper. The skip is tested first, so a run that could not take place is reported as skipped and
// not as one with empty results. The caller supplies the last semicolon.
#define RUN_OR_SKIP(run)                                                   \
    if ((run).Skipped) GTEST_SKIP() << (run).Message.toStdString();        \
    ASSERT_FALSE((run).Results.isEmpty())

// The least share of matching pixels for whole-picture comparisons: of 10000 pixels, 10 may
// differ. Answers to pointer input are compared exactly instead.
constexpr double Target = 0.999;

}  // namespace

// Collects three tasks per map first and then runs the browser once for all of them. The maps are
// kept in a vector because their controls give the expected answers after the run.
TEST(WebExport, BothExportsAnswerEveryPixelAsTheControl)
{
    QTemporaryDir dir;
    std::vector<TWebMap> maps = AnswerMaps();
    QJsonArray tasks;
    std::vector<std::vector<QPoint>> points;
    for (const TWebMap& map : maps) {
        TVistrel& control = map.Control();
        // One entry per map, in the order of maps, so that points[m] below belongs to maps[m].
        // Both exports are tried at the same points.
        points.push_back(SamplePoints(control, 150));
        QJsonObject html = Task("html-answers", map.Name + QLatin1String("/html"), HtmlPage(control, dir.path(), map.Name), control);
        html.insert(QStringLiteral("points"), Points(points.back()));
        tasks.append(html);
        const QString web = WebPage(control, dir.path(), map.Name);
        QJsonObject answers = Task("web-answers", map.Name + QLatin1String("/web"), web, control);
        answers.insert(QStringLiteral("points"), Points(points.back()));
        tasks.append(answers);
        // Uses the page already written for the pointer answers; its screenshot shows which pixels
        // each hot-spot element really covers.
        QJsonObject fill = Task("web-fill", map.Name + QLatin1String("/fill"), web, control);
        fill.insert(QStringLiteral("out"), dir.path());
        tasks.append(fill);
    }
    // The results refer to screenshots by path and these are read further down, so dir must live
    // until the comparisons are done.
    const TBrowserRun run = RunBrowser(tasks, dir.path());
    RUN_OR_SKIP(run);
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const TWebMap& map = maps[m];
        SCOPED_TRACE(map.Name.toStdString());
        const std::vector<int> expected = ControlAnswers(map.Control());
        const int width = map.Control().Width();
        const QJsonObject html = run.Results[map.Name + QLatin1String("/html")].toObject();
        const QJsonObject web = run.Results[map.Name + QLatin1String("/web")].toObject();
        const QJsonObject fill = run.Results[map.Name + QLatin1String("/fill")].toObject();
        struct TAnswerSet {
            const char* What;
            std::vector<int> Got;
        } sets[] = {
            {"export-html areas", Numbers(html[QStringLiteral("answers")].toString())},
            {"export-web pointer answers", Numbers(web[QStringLiteral("answers")].toString())},
            {"export-web hot-spot elements as drawn", FilledAnswers(fill[QStringLiteral("screenshot")].toString())},
        };
        // Each set is judged by itself with a fresh where, so one export that fails does not hide
        // the result or the differing pixels of the others.
        for (const TAnswerSet& set : sets) {
            std::string where;
            const double agreement = Agreement(expected, set.Got, width, where);
            std::printf("%-12s %-40s %.4f%%\n", qPrintable(map.Name), set.What, agreement * 100);
            EXPECT_GE(agreement, Target) << set.What << where;
        }
        // Real pointer input: clicks on the areas, moves over the interactive page.
        EXPECT_EQ(Ints(html[QStringLiteral("clicks")].toArray()), Answered(points[m], map.Control())) << "clicks on the areas";
        // Whole lists are compared, so a missing answer or one in another order fails too; no
        // share of errors is allowed here.
        EXPECT_EQ(Ints(web[QStringLiteral("moves")].toArray()), Answered(points[m], map.Control())) << "moves over the page";
    }
}

namespace {

// For each hot spot, a pixel where the control answers with it, near the middle of those
// pixels; (-1, -1) where it answers nowhere.
std::vector<QPoint> PointsOf(const TVistrel& Control)
{
    // One list of pixels per hot spot, indexed like the control's own list. A hot spot covered
    // everywhere by others keeps an empty list.
    std::vector<std::vector<QPoint>> at(static_cast<std::size_t>(Control.HotSpots()->Count()));
    for (int y = 0; y < Control.Height(); ++y)
        for (int x = 0; x < Control.Width(); ++x)
            if (const int i = Control.HotSpotAt(x, y); i >= 0) at[std::size_t(i)].emplace_back(x, y);
    std::vector<QPoint> points;
    // Takes a pixel out of the list instead of averaging coordinates: of 9 pixels it is number 4,
    // counted from 0. The average could fall into a hole or between two parts of a shape, where
    // the hot spot does not answer.
    for (const std::vector<QPoint>& pixels : at) points.push_back(pixels.empty() ? QPoint(-1, -1) : pixels[pixels.size() / 2]);
    return points;
}

// The control's surface as a pointer user sees it now.
QImage Shown(TVistrel& Control)
{
    // Lets waiting events run first, so that the effect of a pointer step just sent is in the
    // picture.
    QApplication::processEvents();
    return Control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of pixels alike, leaving out those next to a change of answer (where a look's
// edge may be smoothed).
double SameInside(const QImage& Expected, const QImage& Got, const TVistrel& Control, std::string& Where)
{
    // Checked before any pixel is read, because the loops take their bounds from Expected and read
    // Got at the same places. A screenshot that is missing has size 0 and ends here as well.
    if (Expected.size() != Got.size()) {
        Where = "a screenshot of another size";
        return 0;
    }
    int same = 0, compared = 0;
    // Leaves out the outermost rows and columns, whose 3 by 3 neighbourhood would reach outside
    // the control.
    for (int y = 1; y + 1 < Expected.height(); ++y)
        for (int x = 1; x + 1 < Expected.width(); ++x) {
            const int here = Control.HotSpotAt(x, y);
            bool edge = false;
            // One differing neighbour is enough, diagonal ones included: where the answer changes
            // between x = 9 and x = 10, both columns 9 and 10 are left out.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || Control.HotSpotAt(x + dx, y + dy) != here;
            if (edge) continue;
            ++compared;
            if (Expected.pixel(x, y) == Got.pixel(x, y)) ++same;
            else if (Where.size() < 300)
                Where += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + QColor(Got.pixel(x, y)).name().toStdString() +
                         " for " + QColor(Expected.pixel(x, y)).name().toStdString();
        }
    // With no pixel left to compare the share is 0, so the check fails instead of passing on
    // nothing, and there is no division by zero.
    return compared ? double(same) / compared : 0;
}

// A pixel where the control answers with no hot spot; not (0, 0), which QTest takes for the
// widget's middle.
QPoint AwayPoint(const TVistrel& Control)
{
    // Searches from the bottom right corner, so (0, 0) comes last and is then refused by the
    // comparison with QPoint(). The result is (-1, -1) when hot spots answer everywhere else.
    for (int y = Control.Height() - 1; y >= 0; --y)
        for (int x = Control.Width() - 1; x >= 0; --x)
            if (Control.HotSpotAt(x, y) == -1 && QPoint(x, y) != QPoint()) return {x, y};
    return {-1, -1};
}

}  // namespace

// Drives page and control through the same pointer steps and compares the look after each one. The
// browser runs first and leaves its screenshots in dir; the control is then stepped and compared
// picture by picture.
TEST(WebExport, LooksShowWhatTheControlShows)
{
    QTemporaryDir dir;
    std::vector<TWebMap> maps;
    maps.push_back(LooksMap());
    std::vector<TWebMap> answerMaps = AnswerMaps();
    for (const int m : {2, 3, 6, 7}) maps.push_back(std::move(answerMaps[std::size_t(m)]));  // stretched, auto-sized, the programs
    QJsonArray tasks;
    for (const TWebMap& map : maps) {
        TVistrel& control = map.Control();
        QJsonObject task = Task("web-looks", map.Name, WebPage(control, dir.path(), map.Name), control);
        QJsonArray steps;
        const std::vector<QPoint> inside = PointsOf(control);
        // At most six hot spots per map. The loop over the control further down needs the same
        // limit, because it asks for a screenshot for each of these indexes.
        for (int i = 0; i < std::min(6, control.HotSpots()->Count()); ++i)
            steps.append(QJsonObject{{QStringLiteral("index"), i}, {QStringLiteral("at"), Point(inside[std::size_t(i)])}});
        task.insert(QStringLiteral("steps"), steps);
        task.insert(QStringLiteral("away"), Point(AwayPoint(control)));
        task.insert(QStringLiteral("out"), dir.path());
        tasks.append(task);
    }
    const TBrowserRun run = RunBrowser(tasks, dir.path());
    RUN_OR_SKIP(run);
    for (const TWebMap& map : maps) {
        SCOPED_TRACE(map.Name.toStdString());
        TVistrel& control = map.Control();
        const QJsonObject shots = run.Results[map.Name].toObject()[QStringLiteral("shots")].toObject();
        // The control alone, as the page shows it (a program's window may lay other widgets
        // over it).
        control.setParent(nullptr);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        // The same pointer steps on the control, each look compared with the page's screenshot.
        const std::vector<QPoint> inside = PointsOf(control);
        // Goes through the hot spots in the same order as the page's steps. A click may leave its
        // hot spot selected while the next one is tried, so another order could show other looks.
        for (int i = 0; i < std::min(6, control.HotSpots()->Count()); ++i) {
            const QPoint at = inside[std::size_t(i)];
            // Finds the screenshot by look and index, such as "hover-0" or "selected-3". A name
            // the page did not deliver loads as a null image and fails through the size check.
            const auto compare = [&](const char* Look) {
                std::string where;
                const QString name = QStringLiteral("%1-%2").arg(QLatin1String(Look)).arg(i);
                const double same = SameInside(Shown(control), QImage(shots[name].toString()).convertToFormat(QImage::Format_RGB32), control, where);
                std::printf("%-8s %-12s %.4f%%\n", qPrintable(map.Name), qPrintable(name), same * 100);
                EXPECT_GE(same, Target) << name.toStdString() << where;
            };
            QTest::mouseMove(&control, at);
            compare("hover");
            // The button stays down during the comparison, since the click look is compared while
            // the button is pressed; the release follows after it.
            QTest::mousePress(&control, Qt::LeftButton, {}, at);
            compare("click");
            QTest::mouseRelease(&control, Qt::LeftButton, {}, at);
            // Moves off the hot spots before comparing, so that the hover look does not cover the
            // one left by the click.
            QTest::mouseMove(&control, AwayPoint(control));
            compare("selected");
        }
        control.hide();  // a window left open would take the next one's pointer
    }
}

// Sends one series of keys to the page and then to the control, and compares focus, current hot
// spot and selection after each key, so the first key that leads to a different state is named.
TEST(WebExport, KeyboardMovesAndClicksAsOnTheControl)
{
    QTemporaryDir dir;
    QWidget window;  // made first, so that the map's control leaves it before it goes
    TWebMap map = std::move(AnswerMaps()[0]);
    TVistrel& control = map.Control();
    // The names are those a browser gives its keys. Each needs an entry in qtKeys below, whose
    // at() throws for a name it does not hold. Tab comes twice: first to enter the map, then again
    // in the middle of the series.
    const QStringList keys{QStringLiteral("Tab"),    QStringLiteral("ArrowRight"), QStringLiteral("ArrowRight"),
                           QStringLiteral("ArrowDown"), QStringLiteral("ArrowLeft"), QStringLiteral("End"),
                           QStringLiteral("Home"),   QStringLiteral("Enter"),      QStringLiteral("Tab"),
                           QStringLiteral(" "),      QStringLiteral("ArrowUp"),    QStringLiteral("Escape")};
    QJsonObject task = Task("web-keyboard", QStringLiteral("keys"), WebPage(control, dir.path(), map.Name), control);
    task.insert(QStringLiteral("keys"), QJsonArray::fromStringList(keys));
    const TBrowserRun run = RunBrowser({task}, dir.path());
    RUN_OR_SKIP(run);
    const QJsonArray states = run.Results[QStringLiteral("keys")].toObject()[QStringLiteral("states")].toArray();
    // The loop below reads states by the index of the key, so there must be exactly one for each.
    ASSERT_EQ(states.size(), keys.size());

    // Gives the focus a place to start from outside the map, so that the first Tab has to enter
    // the control as it enters the map on the page.
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    control.setParent(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    const std::map<QString, Qt::Key> qtKeys{
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("ArrowRight"), Qt::Key_Right},
        {QStringLiteral("ArrowLeft"), Qt::Key_Left}, {QStringLiteral("ArrowDown"), Qt::Key_Down},
        {QStringLiteral("ArrowUp"), Qt::Key_Up},    {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},       {QStringLiteral("Enter"), Qt::Key_Return},
        {QStringLiteral(" "), Qt::Key_Space},       {QStringLiteral("Escape"), Qt::Key_Escape}};
    for (int k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k].toStdString() + " (key " + std::to_string(k + 1) + ")");
        ASSERT_TRUE(QApplication::focusWidget());
        // The key goes to whichever widget has the focus, not straight to the control, because Tab
        // may move the focus elsewhere.
        QTest::keyClick(QApplication::focusWidget(), qtKeys.at(keys[k]));
        // A state holds, in this order, the index of the focused element (-1 for none), the
        // current hot spot, the selected indexes, and a text that is empty unless the focus look
        // is drawn.
        const QJsonArray state = states[k].toArray();
        std::vector<int> selection;
        // Collected in ascending index order; the page's list must have the same order to be
        // equal.
        for (int i = 0; i < control.HotSpots()->Count(); ++i)
            if (control.HotSpots()->Items(i)->Selected()) selection.push_back(i);
        EXPECT_EQ(state[1].toInt(), control.HoverIndex()) << "the current hot spot";
        EXPECT_EQ(Ints(state[2].toArray()), selection) << "the selection";
        // The focused element is the current hot spot, with the focus look drawn on it.
        const bool focusLook = control.KeyboardCurrent();
        // A hot spot can be current without the keyboard: with HoverIndex 3 and KeyboardCurrent
        // false, the page must report 3 as current but -1 as focused.
        EXPECT_EQ(state[0].toInt(), focusLook ? control.HoverIndex() : -1);
        EXPECT_EQ(!state[3].toString().isEmpty(), focusLook);
    }
}

TEST(WebExport, AResizedPageAnswersAtTheScaledPoints)
{
    QTemporaryDir dir;
    TWebMap map = std::move(AnswerMaps()[5]);  // overlapping
    TVistrel& control = map.Control();
    const std::vector<QPoint> points = SamplePoints(control, 120);
    QJsonObject task = Task("web-resize", QStringLiteral("resize"), WebPage(control, dir.path(), map.Name), control);
    // Half as wide: each control pixel x spans x / 2 .. (x + 1) / 2; a quarter in is inside it.
    QJsonArray at;
    // A control pixel at x = 7 covers 3.5 to 4 on the page, so 3.75 is sent. Sending 3.5 itself
    // would lie on the border with pixel 6.
    for (const QPoint& p : points) at.append(QJsonArray{p.x() / 2.0 + 0.25, p.y() / 2.0 + 0.25});
    task.insert(QStringLiteral("points"), at);
    task.insert(QStringLiteral("cssWidth"), control.Width() / 2.0);
    const TBrowserRun run = RunBrowser({task}, dir.path());
    RUN_OR_SKIP(run);
    const QJsonObject result = run.Results[QStringLiteral("resize")].toObject();
    EXPECT_EQ(result[QStringLiteral("size")].toArray()[0].toDouble(), control.Width() / 2.0);
    EXPECT_EQ(result[QStringLiteral("size")].toArray()[1].toDouble(), control.Height() / 2.0) << "the map keeps its shape";
    // The expected answers are taken at the points before scaling, so a page that forgot to scale
    // the pointer back would answer for other pixels.
    EXPECT_EQ(Ints(result[QStringLiteral("moves")].toArray()), Answered(points, control));
}

TEST(WebExport, OneTapSelectsInEachSelectionMode)
{
    QTemporaryDir dir;
    TWebMap map = LooksMap();
    TVistrel& control = map.Control();
    const std::vector<QPoint> inside = PointsOf(control);
    struct TModeCase {
        const char* Name;
        TSelectionMode Mode;
        std::vector<std::vector<int>> Selections;  // after each tap: 1, 2, 2
    };
    // Taps go to hot spots 1, 2 and 2 again. In single mode the second tap replaces 1 with 2 and
    // the third clears 2. In multi mode 2 joins 1 and then leaves again. A tap has no Ctrl key, so
    // the last mode acts like single.
    const TModeCase cases[] = {
        {"single", smSingleSelect, {{1}, {2}, {}}},
        {"multi", smMultiSelect, {{1}, {1, 2}, {1}}},
        {"multi with Ctrl, tapped without", smMultiSelectCtrl, {{1}, {2}, {}}},
    };
    QJsonArray tasks;
    for (const TModeCase& c : cases) {
        // Set before the page is written, so each page is exported from the control in its own
        // mode. The three cases share one control.
        control.SetSelectionMode(c.Mode);
        QJsonObject task = Task("web-touch", QLatin1String(c.Name), WebPage(control, dir.path(), QLatin1String(c.Name)), control);
        task.insert(QStringLiteral("points"), QJsonArray{Point(inside[1]), Point(inside[2]), Point(inside[2])});
        tasks.append(task);
    }
    const TBrowserRun run = RunBrowser(tasks, dir.path());
    RUN_OR_SKIP(run);
    for (const TModeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QJsonObject result = run.Results[QLatin1String(c.Name)].toObject();
        const QJsonArray selections = result[QStringLiteral("selections")].toArray();
        ASSERT_EQ(selections.size(), 3);
        for (int tap = 0; tap < 3; ++tap) EXPECT_EQ(Ints(selections[tap].toArray()), c.Selections[std::size_t(tap)]) << "tap " << tap + 1;
        int clicks = 0;
        for (const QJsonValue& e : result[QStringLiteral("events")].toArray()) {
            const QJsonArray event = e.toArray();
            // Other kinds of events may be in the list and are passed over. A click event carries
            // its name, then the hot spot's index, ID and name.
            if (event[0].toString() != QLatin1String("hotspotclick")) continue;
            ++clicks;
            const THotSpot& spot = *control.HotSpots()->Items(event[1].toInt());
            EXPECT_EQ(event[2].toInt(), spot.ID());
            EXPECT_EQ(event[3].toString(), spot.Name()) << "the event names its hot spot";
        }
        EXPECT_EQ(clicks, 3) << "one tap, one click";
    }
}

TEST(WebExport, AtTwiceTheDevicePixelsLooksStaySharpAndHintsShow)
{
    QTemporaryDir dir;
    TWebMap map = LooksMap();
    TVistrel& control = map.Control();
    const int spot = 2;  // a clipped star with a state picture
    const QPoint at = PointsOf(control)[spot];
    QJsonObject task = Task("web-hint", QStringLiteral("hidpi"), WebPage(control, dir.path(), map.Name), control);
    task.insert(QStringLiteral("at"), Point(at));
    task.insert(QStringLiteral("scale"), 2);
    task.insert(QStringLiteral("out"), dir.path());
    const TBrowserRun run = RunBrowser({task}, dir.path());
    RUN_OR_SKIP(run);
    const QJsonObject result = run.Results[QStringLiteral("hidpi")].toObject();
    EXPECT_EQ(result[QStringLiteral("hint")].toString(), control.HotSpots()->Items(spot)->Hint());

    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    // Taken before the pointer enters; the pixels that differ from the hovered picture are the
    // look.
    const QImage plain = Shown(control);
    QTest::mouseMove(&control, at);
    const QImage hovered = Shown(control);
    const QImage shot = QImage(result[QStringLiteral("screenshot")].toString()).convertToFormat(QImage::Format_RGB32);
    // Besides checking the scale, this keeps the reads at 2 * x + 1 and 2 * y + 1 below inside the
    // screenshot.
    ASSERT_EQ(shot.size(), control.size() * 2);
    // Every pixel of the look, its edges too, is four device pixels of exactly its colour.
    int lookPixels = 0;
    std::string where;
    for (int y = 0; y < control.Height(); ++y)
        for (int x = 0; x < control.Width(); ++x) {
            // A pixel the hover did not change is not part of the look and is left out, so the
            // rest of the page cannot affect this test.
            if (plain.pixel(x, y) == hovered.pixel(x, y)) continue;
            ++lookPixels;
            // d runs over the 2 by 2 block of a control pixel: for (10, 4) it visits (20, 8), (21,
            // 8), (20, 9) and (21, 9).
            for (int d = 0; d < 4; ++d) {
                const QRgb device = shot.pixel(2 * x + d % 2, 2 * y + d / 2);
                if (device != hovered.pixel(x, y) && where.size() < 300)
                    where += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + QColor(device).name().toStdString() +
                             " for " + QColor(hovered.pixel(x, y)).name().toStdString();
            }
        }
    // Without this count, a look that never appeared would leave where empty and the next check
    // would pass.
    EXPECT_GT(lookPixels, 500) << "the hover look shows";
    EXPECT_EQ(where, "");
}

TEST(WebExport, ABlinkingHotSpotShowsItsBlinkLook)
{
    QTemporaryDir dir;
    TWebMap map = LooksMap();
    TVistrel& control = map.Control();
    control.SetBlinkInterval(1500);  // long enough to catch the look on show
    THotSpot* blinking = control.HotSpots()->Items(1);
    // Colour, selection and blinking are set before WebPage is called, so that the exported page
    // includes them.
    blinking->SetBlinkColor(clRed);
    blinking->SetSelected(true);
    blinking->SetBlink(true);
    QJsonObject task = Task("web-blink", QStringLiteral("blink"), WebPage(control, dir.path(), map.Name), control);
    task.insert(QStringLiteral("out"), dir.path());
    const TBrowserRun run = RunBrowser({task}, dir.path());
    RUN_OR_SKIP(run);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    // The timer may have stepped already: of two steps, the one showing more than the picture
    // is the blink look's.
    const QImage picture = ControlPicture(control);
    // Counts the pixels in which a surface differs from the plain picture. It reads both at the
    // same places, so they must have the same size.
    const auto differing = [&](const QImage& Surface) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += Surface.pixel(x, y) != picture.pixel(x, y);
        return n;
    };
    std::vector<QImage> steps;
    for (int step = 0; step < 2; ++step) {
        // Stepped by hand, so the test sees both phases without waiting for the 1500 ms timer.
        control.BlinkStep();
        steps.push_back(control.Surface().convertToFormat(QImage::Format_RGB32));
    }
    const QImage blink = differing(steps[0]) > differing(steps[1]) ? steps[0] : steps[1];
    // Makes sure there is a blink look to compare; otherwise the page could match a plain surface.
    ASSERT_GT(differing(blink), 500) << "the control shows a blink look";
    std::string where;
    const double same = SameInside(blink, QImage(run.Results[QStringLiteral("blink")].toObject()[QStringLiteral("screenshot")].toString())
                                              .convertToFormat(QImage::Format_RGB32), control, where);
    EXPECT_GE(same, Target) << where;
}

TEST(WebExport, HoverChangesWithinAFrameAmong20000HotSpots)
{
    QTemporaryDir dir;
    TWebMap map = ManySpotsMap();
    TVistrel& control = map.Control();
    const QString page = WebPage(control, dir.path(), map.Name);
    QRandomGenerator random(20000);
    const std::vector<QPoint> inside = PointsOf(control);
    QJsonArray points;
    // bounded(20000) gives 0 to 19999, so the map must have at least 20000 hot spots for the index
    // to be valid.
    for (int i = 0; i < 150; ++i) points.append(Point(inside[std::size_t(random.bounded(20000))]));
    QJsonObject task = Task("web-speed", QStringLiteral("speed"), page, control);
    task.insert(QStringLiteral("points"), points);
    const TBrowserRun run = RunBrowser({task}, dir.path());
    RUN_OR_SKIP(run);
    const QJsonArray times = run.Results[QStringLiteral("speed")].toObject()[QStringLiteral("times")].toArray();
    ASSERT_GE(times.size(), 140) << "each move entered a hot spot (a few may land on the same one)";
    std::vector<double> work, frame;
    for (const QJsonValue& t : times) {
        // Each entry holds the milliseconds of the page's own work, those until the next frame,
        // and how many hover looks were on the page.
        work.push_back(t.toArray()[0].toDouble());
        frame.push_back(t.toArray()[1].toDouble());
        EXPECT_GE(t.toArray()[2].toInt(), 1) << "the hover look is on the page when the hot spot is entered";
    }
    std::sort(work.begin(), work.end());
    std::sort(frame.begin(), frame.end());
    // Needs a sorted list that is not empty; the count asserted above ensures the latter. For 150
    // values the 95% point is entry 141 (0.95 * 149 = 141.55, cut off) and the median entry 74.
    const auto at = [](const std::vector<double>& v, double q) { return v[std::size_t(q * (v.size() - 1))]; };
    // Both series are printed, but the bound below applies to the work alone, as the time to the
    // next frame also includes waiting for the browser to draw.
    std::printf("20,000 hot spots: the page's work per change of hover: median %.2f ms, 95%% %.2f ms; "
                "to the next frame: median %.2f ms, 95%% %.2f ms\n",
                at(work, 0.5), at(work, 0.95), at(frame, 0.5), at(frame, 0.95));
    // A correctness bound with room for a loaded machine: the work itself fits in a frame.
    EXPECT_LT(at(work, 0.95), 16.0);
}
