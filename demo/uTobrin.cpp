/*
 * Loads the form data in the constructor, looks up three components by name in Loaded, and turns
 * hot-spot events into status panel text or a message box.
 */
#include "uTobrin.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/forms/FormComponent.h>
#include <vistrel/forms/FormResource.h>
#include <vistrel/widgets/ShowMessage.h>

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    // Registered before LoadForm, which has to know the class when the form data names it.
    RegisterClass<TVistrelLite>();
    LoadForm(this, QStringLiteral(":/forms/uTobrin"));
}

TForm1::~TForm1() = default;

void TForm1::Loaded()
{
    TForm::Loaded();
    Vistrel1 = FindFormComponent<TVistrelLite>(*this, "Vistrel1");
    Label1 = FindFormComponent<TLabel>(*this, "Label1");
    Panel1 = FindFormComponent<TPanel>(*this, "Panel1");
}

void TForm1::Vistrel1HotSpotEnter(TComponent*, THotSpot* HotSpot)
{
    Panel1->SetCaption(HotSpot->Hint());
}

void TForm1::Vistrel1HotSpotExit(TComponent*, THotSpot*)
{
    Panel1->SetCaption(QStringLiteral("Motherboard"));
}

void TForm1::Vistrel1HotSpotClick(TComponent*, THotSpot* HotSpot)
{
    ShowMessage(QStringLiteral("You clicked on ") + HotSpot->Hint());
}
