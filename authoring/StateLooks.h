#pragma once
// Every hot spot's looks as the control draws them, gathered onto few sheets for a web page.
#include "PixelRings.h"

#include <vistrel/control/HotSpot.h>

#include <QImage>
#include <array>
#include <optional>
#include <vector>

class TVistrel;

/** Where one hot spot's look of one kind lies: on which sheet, and the pixels it covers. */
struct TPlacedLook {
    int Sheet = 0;
    std::vector<TPixelRing> Rings;
};

/** The looks of one kind (hover, click, selected, blink) of every hot spot. Each sheet is a
    picture of the control's size, transparent except where looks are; looks on one sheet
    never share a pixel, so a page shows one look by cutting its pixels out of its sheet. */
struct TStateLooks {
    std::vector<QImage> Sheets;
    /** Per hot spot; none where the control draws nothing for that kind. */
    std::vector<std::optional<TPlacedLook>> Looks;
};

/** Draws each hot spot's look of Kind with the control's own drawing at 1x, finds the pixels it
    covers (drawn over two different fills, they come out alike) and places it on the first
    sheet where those pixels are free. */
TStateLooks GatherStateLooks(TVistrel& Control, THotSpot::TLookKind Kind);
