#pragma once
// TForm2: the country quiz window: the map, the start button, the question, score and credit.
// The components keep the form data's names; which is which, top to bottom:
//   Button2      "Start new quiz": Button2Click starts a quiz
//   lblQuestion  the question ("Click on country : ..."), empty until a quiz starts
//   Vistrel1     the map with the 34 country hot spots; Vistrel1HotSpotClick judges an answer
//   Label2       the caption "Score:"; lblScore beside it, the score ("12/34")
//   Label1       the credit's text ("Demo for TVistrel by")
//   Label3       the credit link, its caption from the settings; Label3Click opens its address
#include <vistrel/widgets/Button.h>
#include <vistrel/widgets/Form.h>
#include <vistrel/widgets/Label.h>
#include "LinkSettings.h"
#include <vistrel/control/Vistrel.h>

#include <array>
#include <memory>
#include <vector>

/** The quiz window, read from its form data (":/forms/Unit2"). A quiz asks each of the
    QuestionCount countries once, in random order; question n is answered by the hot spot whose
    ID is n. The handlers are bound by name from the form data. */
class TForm2 : public TForm {
    Q_OBJECT
public:
    static constexpr int QuestionCount = 34;

    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    // Components, found by name once the form data has been read.
    TLabel* lblQuestion = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* lblScore = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label3 = nullptr;
    TVistrel* Vistrel1 = nullptr;
    TButton* Button2 = nullptr;

    // The quiz.
    std::array<QString, QuestionCount> CountryNames;
    int Score = 0;
    /** The question being asked; -1 while none is. */
    int CurrentQuestion = -1;
    /** Question numbers not yet asked in this quiz; freed when the window closes. */
    std::unique_ptr<std::vector<int>> QuestionPool;

    Q_INVOKABLE void FormCreate(TComponent* Sender);
    Q_INVOKABLE void FormClose(TComponent* Sender, TCloseAction& Action);
    Q_INVOKABLE void Button2Click(TComponent* Sender);
    Q_INVOKABLE void Vistrel1HotSpotClick(TComponent* Sender, THotSpot* HotSpot);
    Q_INVOKABLE void Label3Click(TComponent* Sender);
    void NextQuestion();

    /** The address the credit link opens (a setting of the program). */
    QString LinkAddress() const { return FLink.Address; }

    void Loaded() override;

private:
    template <class T>
    T* Component(const char* Name) const;
    QString ScoreText() const;

    TLinkSettings FLink;
};

extern TForm2* Form2;
