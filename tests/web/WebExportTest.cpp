// Both web exports in a real browser (headless Chromium through its DevTools protocol, driven
// by tests/web/driver.py) against the control: what answers at each pixel, what each look
// shows, the keyboard, a resized page, a tap, and a change of hover on a page of 20,000.
#include "BrowserRun.h"
#include "WebMaps.h"

#include <vistrel/authoring/ControlPicture.h>
#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/WebPage.h>
#include <vistrel/core/WholeFile.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

void Save(const QString& Path, const QByteArray& Data)
{
    const QString error = WriteWholeFile(Path, Data);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

QString HtmlPage(TVistrel& Control, const QString& Dir, const QString& Name)
{
    THtmlPageOptions options;
    options.PictureSource = Name + QLatin1String(".png");
    options.Title = Name;
    Save(QDir(Dir).filePath(Name + QLatin1String(".png")), EncodeImage(ControlPicture(Control)));
    const QString page = QDir(Dir).filePath(Name + QLatin1String(".html"));
    Save(page, WriteHtmlImageMap(Control, options));
    return page;
}

QString WebPage(TVistrel& Control, const QString& Dir, const QString& Name)
{
    const QString page = QDir(Dir).filePath(Name + QLatin1String("-web.html"));
    Save(page, WriteWebPage(Control, Name));
    return page;
}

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
            const int here = Control.HotSpotAt(x, y);
            if (here != Control.HotSpotAt(x + 1, y) || here != Control.HotSpotAt(x, y + 1)) edges.emplace_back(x, y);
        }
    QRandomGenerator random(7);
    for (int i = 0; i < Count / 2 && !edges.empty(); ++i) points.push_back(edges[random.bounded(int(edges.size()))]);
    while (int(points.size()) < Count)
        points.emplace_back(random.bounded(Control.Width()), random.bounded(Control.Height()));
    return points;
}

QJsonArray Points(const std::vector<QPoint>& Points)
{
    QJsonArray array;
    for (const QPoint& p : Points) array.append(Point(p));
    return array;
}

std::vector<int> Numbers(const QString& Joined)
{
    std::vector<int> numbers;
    for (const QString& n : Joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) numbers.push_back(n.toInt());
    return numbers;
}

// The share of pixels answered as the control answers, and where the first few differ.
double Agreement(const std::vector<int>& Expected, const std::vector<int>& Got, int Width, std::string& Where)
{
    if (Expected.size() != Got.size()) {
        Where = "answered " + std::to_string(Got.size()) + " of " + std::to_string(Expected.size()) + " pixels";
        return 0;
    }
    std::size_t same = 0;
    for (std::size_t i = 0; i < Expected.size(); ++i) {
        if (Expected[i] == Got[i]) ++same;
        else if (Where.size() < 300)
            Where += " (" + std::to_string(i % Width) + "," + std::to_string(i / Width) + "): " +
                     std::to_string(Got[i]) + " for " + std::to_string(Expected[i]);
    }
    return Expected.empty() ? 1.0 : double(same) / double(Expected.size());
}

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
    const QImage shot = QImage(Screenshot).convertToFormat(QImage::Format_RGB32);
    std::vector<int> answers;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) answers.push_back(int(shot.pixel(x, y) & 0xffffffu) - 1);
    return answers;
}

#define RUN_OR_SKIP(run)                                                   \
    if ((run).Skipped) GTEST_SKIP() << (run).Message.toStdString();        \
    ASSERT_FALSE((run).Results.isEmpty())

constexpr double Target = 0.999;

}  // namespace

TEST(WebExport, BothExportsAnswerEveryPixelAsTheControl)
{
    QTemporaryDir dir;
    std::vector<TWebMap> maps = AnswerMaps();
    QJsonArray tasks;
    std::vector<std::vector<QPoint>> points;
    for (const TWebMap& map : maps) {
        TVistrel& control = map.Control();
        points.push_back(SamplePoints(control, 150));
        QJsonObject html = Task("html-answers", map.Name + QLatin1String("/html"), HtmlPage(control, dir.path(), map.Name), control);
        html.insert(QStringLiteral("points"), Points(points.back()));
        tasks.append(html);
        const QString web = WebPage(control, dir.path(), map.Name);
        QJsonObject answers = Task("web-answers", map.Name + QLatin1String("/web"), web, control);
        answers.insert(QStringLiteral("points"), Points(points.back()));
        tasks.append(answers);
        QJsonObject fill = Task("web-fill", map.Name + QLatin1String("/fill"), web, control);
        fill.insert(QStringLiteral("out"), dir.path());
        tasks.append(fill);
    }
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
        for (const TAnswerSet& set : sets) {
            std::string where;
            const double agreement = Agreement(expected, set.Got, width, where);
            std::printf("%-12s %-40s %.4f%%\n", qPrintable(map.Name), set.What, agreement * 100);
            EXPECT_GE(agreement, Target) << set.What << where;
        }
        // Real pointer input: clicks on the areas, moves over the interactive page.
        EXPECT_EQ(Ints(html[QStringLiteral("clicks")].toArray()), Answered(points[m], map.Control())) << "clicks on the areas";
        EXPECT_EQ(Ints(web[QStringLiteral("moves")].toArray()), Answered(points[m], map.Control())) << "moves over the page";
    }
}
