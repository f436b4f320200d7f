/*
 * Runs the quiz from a pool of question numbers. Button2Click refills the pool and resets the map,
 * NextQuestion draws one number at a time, and a click on a hot spot judges the current question
 * and asks for the next until the pool is empty. CurrentQuestion is -1 while map clicks do not
 * count, and a null QuestionPool stops new questions.
 */
#include "Unit2.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/forms/FormResource.h>
#include <vistrel/core/Random.h>
#include <vistrel/widgets/Shell.h>
#include <vistrel/widgets/ShowMessage.h>

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner), FLink(TLinkSettings::Load())
{
    // The map's class is registered ahead of LoadForm, which reads the components from the form
    // data.
    RegisterClass<TVistrel>();
    LoadForm(this, QStringLiteral(":/forms/Unit2"));
}

TForm2::~TForm2() = default;

template <class T>
T* TForm2::Component(const char* Name) const
{
    // A missing component and one of another class both give null here, so either ends in the
    // exception below.
    auto* component = dynamic_cast<T*>(FindComponent(QLatin1String(Name)));
    if (!component)
        throw EReadError(QStringLiteral("The quiz window's form data has no %1 of class %2")
                             .arg(QLatin1String(Name), QLatin1String(T::staticMetaObject.className())));
    return component;
}

void TForm2::Loaded()
{
    TForm::Loaded();
    lblQuestion = Component<TLabel>("lblQuestion");
    Label2 = Component<TLabel>("Label2");
    lblScore = Component<TLabel>("lblScore");
    Label1 = Component<TLabel>("Label1");
    Label3 = Component<TLabel>("Label3");
    Vistrel1 = Component<TVistrel>("Vistrel1");
    Button2 = Component<TButton>("Button2");
    Label3->SetCaption(FLink.Caption);
}

void TForm2::FormCreate(TComponent*)
{
    Randomize();
    // The position is the question number and must match the hot spot's ID: Norway is 0, Slovenia
    // 33.
    CountryNames = {"Norway",    "Sweden",   "Finland",     "Estonia",   "Latvia",
                    "Lithuania", "Belarus",  "Ukraine",     "Moldava",   "Romania",
                    "Bulgaria",  "Greece",   "Albania",     "Serbia",    "Bosnia",
                    "Croatia",   "Italia",   "Swiss",       "Austria",   "Germany",
                    "Netherlands", "Luxemburg", "Belgium",  "France",    "Spain",
                    "United Kingdom", "Ireland", "Iceland", "Macedonia", "Slovakia",
                    "Czech Republic", "Poland", "Portugal", "Slovenia"};
    QuestionPool = std::make_unique<std::vector<int>>();
    CurrentQuestion = -1;
}

void TForm2::FormClose(TComponent*, TCloseAction&)
{
    QuestionPool.reset();
}

void TForm2::Button2Click(TComponent*)
{
    if (!QuestionPool) return;  // the window has closed
    QuestionPool->clear();
    for (int n = 0; n < QuestionCount; ++n) QuestionPool->push_back(n);
    THotSpots* spots = Vistrel1->HotSpots();
    // An earlier round leaves hits held down and misses purple, so each spot is put back first.
    for (int i = 0; i < spots->Count(); ++i) {
        THotSpot* spot = spots->Items(i);
        spot->SetDown(false);
        spot->SetClickColor(clLime);
        spot->SetSelectedColor(clAqua);
        spot->SetHoverColor(clYellow);
    }
    Score = 0;
    NextQuestion();
}

QString TForm2::ScoreText() const
{
    return QString::number(Score) + QStringLiteral("/34");
}

void TForm2::NextQuestion()
{
    if (!QuestionPool) return;
    // The pool is already empty while the last question is being asked, so the quiz ends one call
    // later, once that question has been answered.
    if (QuestionPool->empty()) {
        lblScore->SetCaption(ScoreText());
        CurrentQuestion = -1;
        ShowMessage(QStringLiteral("Game over.\r\nYour score is ") + ScoreText());
        return;
    }
    const int k = Random(static_cast<int>(QuestionPool->size()));
    CurrentQuestion = (*QuestionPool)[k];
    // Erasing the drawn number keeps the country from coming up twice; it has to be read first.
    QuestionPool->erase(QuestionPool->begin() + k);
    lblQuestion->SetCaption(QStringLiteral("Click on country : ") + CountryNames[CurrentQuestion]);
    lblScore->SetCaption(ScoreText());
}

void TForm2::Vistrel1HotSpotClick(TComponent*, THotSpot* HotSpot)
{
    if (CurrentQuestion == -1) return;
    if (HotSpot->ID() == CurrentQuestion) {
        ShowMessage(QStringLiteral("Correct country selected!"));
        HotSpot->SetClickColor(clLime);
        HotSpot->SetSelected(false);
        HotSpot->SetDown(true);
        ++Score;
    } else {
        // A miss adds nothing to the score, and the question does not return to the pool.
        HotSpot->SetSelectedColor(clPurple);
        ShowMessage(QStringLiteral("Sorry, you missed. This country is ") + HotSpot->Name());
    }
    NextQuestion();
}

void TForm2::Label3Click(TComponent*)
{
    ShellOpen(FLink.Address);
}
