#pragma once
// The quiz window as the program makes it (application object, form data, settings), shown
// offscreen and played through its real controls; message boxes and the shell are captured.
#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/MessageBox.h>
#include <vistrel/widgets/Shell.h>
#include "Unit2.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

namespace quiz {

/** The quiz's question table, as the player reads it: question number to the country asked. */
inline const QStringList& CountryTable()
{
    static const QStringList names{
        "Norway", "Sweden", "Finland", "Estonia", "Latvia", "Lithuania", "Belarus", "Ukraine",
        "Moldava", "Romania", "Bulgaria", "Greece", "Albania", "Serbia", "Bosnia", "Croatia",
        "Italia", "Swiss", "Austria", "Germany", "Netherlands", "Luxemburg", "Belgium", "France",
        "Spain", "United Kingdom", "Ireland", "Iceland", "Macedonia", "Slovakia",
        "Czech Republic", "Poland", "Portugal", "Slovenia"};
    return names;
}

inline const QString QuestionPrefix = QStringLiteral("Click on country : ");

/** Writes the program's settings file (Link/Address, Link/Caption) into Dir, where the quiz
    window will read it. Empty values are left out. */
inline void WriteLinkSettings(const QString& Dir, const QString& Address, const QString& Caption)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Corvella", "Corvella");
    settings.clear();
    if (!Address.isEmpty()) settings.setValue("Link/Address", Address);
    if (!Caption.isEmpty()) settings.setValue("Link/Caption", Caption);
}

class TQuizWindow {
public:
    /** Creates the window and shows it unless Show is false; settings come from a fresh
        folder, written by Settings when given. */
    explicit TQuizWindow(const std::function<void(const QString& Dir)>& Settings = nullptr,
                         bool Show = true)
    {
        WriteLinkSettings(FSettings.path(), {}, {});
        if (Settings) Settings(FSettings.path());
        SetMessageBoxHook([this](const QString& Caption, const QString& Text) {
            Captions << Caption;
            Messages << Text;
            if (OnMessage) OnMessage(Text);
        });
        SetShellOpenHook([this](const QUrl& Url) { Opened << Url; });
        FApp.Initialize();
        FApp.SetMainFormOnTaskbar(true);
        FApp.CreateForm(Form);
        if (!Form || !Show) return;
        Form->Show();
        Exposed = QTest::qWaitForWindowExposed(Form);
    }
    ~TQuizWindow()
    {
        SetMessageBoxHook(nullptr);
        SetShellOpenHook(nullptr);
    }

    TForm2* Form = nullptr;
    bool Exposed = false;
    QStringList Messages, Captions;
    /** Called as each message box opens, before it is closed. */
    std::function<void(const QString& Text)> OnMessage;
    QList<QUrl> Opened;

    TVistrel* Map() const { return Form->Vistrel1; }
    THotSpots* Spots() const { return Form->Vistrel1->HotSpots(); }
    int Count() const { return Spots()->Count(); }
    THotSpot* Spot(int Index) const { return Spots()->Items(Index); }
    /** The position in the list of the hot spot whose ID is Id; -1 when none is. */
    int IndexOfId(int Id) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Spot(i)->ID() == Id) return i;
        return -1;
    }

    /** A point of the map where the hot spot at Index is the one that answers (the middle one
        of all such points, away from the borders). */
    QPoint PointIn(int Index)
    {
        if (auto it = FPoints.find(Index); it != FPoints.end()) return it->second;
        const THotSpot* s = Spot(Index);
        std::vector<QPoint> hits;
        double cx = 0, cy = 0;
        for (int y = s->Y(); y <= s->Y() + s->Height(); ++y)
            for (int x = s->X(); x <= s->X() + s->Width(); ++x)
                if (Map()->HotSpotAt(x, y) == Index) {
                    hits.emplace_back(x, y);
                    cx += x;
                    cy += y;
                }
        QPoint best(-1, -1);
        if (!hits.empty()) {
            cx /= hits.size();
            cy /= hits.size();
            double bestDistance = 1e18;
            for (const QPoint& p : hits) {
                const double d = (p.x() - cx) * (p.x() - cx) + (p.y() - cy) * (p.y() - cy);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
        }
        return FPoints[Index] = best;
    }

    /** A primary click on the map at P: move there, press, release. */
    void ClickMap(const QPoint& P)
    {
        QTest::mouseMove(Map(), P);
        QTest::mousePress(Map(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(Map(), Qt::LeftButton, {}, P);
    }
    void ClickSpot(int Index) { ClickMap(PointIn(Index)); }
    /** Clicks the country the current question asks for, as read from the question label. */
    void AnswerRight() { ClickSpot(IndexOfId(AskedNumber())); }
    void Start() { QTest::mouseClick(Form->Button2, Qt::LeftButton, {}, QPoint(80, 12)); }
    /** Moves the pointer off the map (onto the button row), so no hover look is drawn. */
    void LeaveMap() { QTest::mouseMove(Form, QPoint(300, 20)); }

    QString Question() const { return Form->lblQuestion->Caption(); }
    QString ScoreCaption() const { return Form->lblScore->Caption(); }
    /** The question number the question label asks, by the country table; -1 when none. */
    int AskedNumber() const
    {
        if (!Question().startsWith(QuestionPrefix)) return -1;
        return static_cast<int>(CountryTable().indexOf(Question().mid(QuestionPrefix.size())));
    }

    /** What the map shows at P once pending paints have run. */
    TColor ShownAt(const QPoint& P) const
    {
        QCoreApplication::processEvents();
        Map()->Update();
        return FromQColor(QColor(Map()->Surface().pixel(P)));
    }

private:
    QTemporaryDir FSettings;
    TApplication FApp;
    std::map<int, QPoint> FPoints;
};

}  // namespace quiz
