#pragma once
// TForm1: the motherboard demo's window: the photograph with its ten parts, a caption label and
// the status panel. The components keep the form data's names; which is which:
//   Label1     the caption above the photograph ("Explore the motherboard ...")
//   Vistrel1   the photograph with the ten parts as hot spots; its handlers fill Panel1 and
//              open the click message
//   Panel1     the status panel under the photograph: the description of the part pointed at,
//              "Motherboard" when none is
#include <vistrel/widgets/Form.h>
#include <vistrel/widgets/Label.h>
#include <vistrel/widgets/Panel.h>
#include <vistrel/control/VistrelLite.h>

/** The demo window, read from its form data (":/forms/uTobrin"). Pointing at a part writes its
    description into the status panel, leaving a part writes "Motherboard", and clicking a part
    shows "You clicked on " followed by the description. The handlers are bound by name from
    the form data and keep no state of their own. */
class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    // Components, found by name once the form data has been read.
    TVistrelLite* Vistrel1 = nullptr;
    TLabel* Label1 = nullptr;
    TPanel* Panel1 = nullptr;

    Q_INVOKABLE void Vistrel1HotSpotEnter(TComponent* Sender, THotSpot* HotSpot);
    Q_INVOKABLE void Vistrel1HotSpotExit(TComponent* Sender, THotSpot* HotSpot);
    Q_INVOKABLE void Vistrel1HotSpotClick(TComponent* Sender, THotSpot* HotSpot);

    void Loaded() override;
};

extern TForm1* Form1;
