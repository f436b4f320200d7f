// TVistrel's painting entry points; the renderer does the work.
#include "Vistrel.h"

#include "VistrelFocus.h"
#include "VistrelGestures.h"
#include "VistrelRenderer.h"

// With no canvas given, the look goes straight onto the control's own. A selected or blinking hot
// spot is skipped, so hovering never paints over those looks.
void TVistrel::DrawHoverState(int Index, TCanvas* ACanvas)
{
    if (!ValidIndex(Index) || Spot(Index)->Selected() || Spot(Index)->Blink()) return;
    FRenderer->DrawState(Index, ACanvas, THotSpot::lkHover);
}

void TVistrel::DrawClickState(int Index, TCanvas* ACanvas)
{
    FRenderer->DrawState(Index, ACanvas, THotSpot::lkClick);
}

void TVistrel::DrawSelectedState(int Index, TCanvas* ACanvas)
{
    FRenderer->DrawState(Index, ACanvas, THotSpot::lkSelect);
}

void TVistrel::DrawBlinkState(int Index, TCanvas* ACanvas)
{
    FRenderer->DrawState(Index, ACanvas, THotSpot::lkBlink);
}

// Does nothing for a Down hot spot, or for a selected one that isn't blinking.
void TVistrel::RestoreHotSpot(int Index)
{
    FRenderer->RestoreArea(Index);
}

void TVistrel::DrawStates(TCanvas& Frame)
{
    const int hovered = FGestures->HoverIndex(), pressed = FGestures->PressedIndex();
    // A pending press suppresses the hover look: with hovered 2 and pressed 2, only the click look
    // is drawn.
    if (ValidIndex(hovered) && pressed == -1) {
        const THotSpot& spot = *Spot(hovered);
        if (!spot.ShowClick() && !spot.Selected()) DrawHoverState(hovered, &Frame);
    }
    if (pressed != -1) DrawClickState(pressed, &Frame);
    // Runs last, so these looks cover the hover look; Down or ShowClick wins over Selected.
    for (int i = 0; i < FHotSpots->Count(); ++i) {
        const THotSpot& spot = *Spot(i);
        if (spot.Down() || spot.ShowClick()) DrawClickState(i, &Frame);
        else if (spot.Selected()) DrawSelectedState(i, &Frame);
    }
}

void TVistrel::Paint()
{
    FRenderer->PaintFrame();
    // Must follow PaintFrame, which would paint over the outline.
    FFocus->DrawFocusOutline();
    if (OnPaint) OnPaint(this);
}
