// TVistrel's blinking: one timer drives every blinking hot spot in step.
#include "Vistrel.h"

void TVistrel::SetBlinkInterval(int Value)
{
    FBlinkInterval = Value;
    if (Designing()) return;
    // The timer takes the interval as an unsigned number of milliseconds.
    FBlinkTimer->SetInterval(static_cast<uint32_t>(Value));
    FBlinkTimer->SetEnabled(FBlinkTimer->Interval() != 0);
}

void TVistrel::BlinkStep()
{
    if (Designing()) return;
    bool anyBlinking = false;
    for (int i = 0; i < FHotSpots->Count(); ++i) {
        if (!Spot(i)->Blink()) continue;
        anyBlinking = true;
        if (FBlinkPhase == 0) DrawBlinkState(i);
        else RestoreHotSpot(i);
    }
    FBlinkPhase = FBlinkPhase > 0 ? 0 : 1;
    if (!anyBlinking) FBlinkTimer->SetEnabled(false);
}
