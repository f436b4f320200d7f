#include "VistrelLite.h"

TVistrelLite::TVistrelLite(TComponent* AOwner)
    : TVistrel(AOwner, &THotSpotLite::staticMetaObject, [](TCollection* c) { return new THotSpotLite(c); })
{
    FPressSelects = false;
    FHoverBeforeClick = false;
    // A zero interval keeps the blink timer from ever running.
    TVistrel::SetBlinkInterval(0);
}

const TEventTable& TVistrelLite::Events() const
{
    static const TEventTable events = [this] {
        TEventTable all = TVistrel::Events();
        std::erase_if(all, [](const TEventRow& e) { return e.Name == QLatin1String("OnPaint"); });
        return all;
    }();
    return events;
}

void TVistrelLite::DrawStates(TCanvas& Frame)
{
    // While the button is held the pressed part keeps its hover look (under its click picture,
    // if it has one). From the release until its handler returns the press is still pending but
    // the part is shown plain; otherwise the current part shows its hover look.
    const int pressed = PressedIndex();
    const bool held = pressed != -1 && !ReleaseHandled();
    const int hovered = held ? pressed : pressed == -1 ? HoverIndex() : -1;
    const int count = HotSpots()->Count();
    if (hovered >= 0 && hovered < count && !HotSpots()->Items(hovered)->ShowClick())
        DrawHoverState(hovered, &Frame);
    if (held) DrawClickState(pressed, &Frame);
    for (int i = 0; i < count; ++i) {
        const THotSpot& spot = *HotSpots()->Items(i);
        if (spot.Down() || spot.ShowClick()) DrawClickState(i, &Frame);
    }
}
