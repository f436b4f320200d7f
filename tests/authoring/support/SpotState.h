#pragma once
// The whole visible state of a map's hot spots, for comparing a map before and after an edit.
#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/control/HotSpots.h>

#include <QStringList>
#include <vector>

/** One hot spot's outline and every published property as text (pictures as their file
    bytes). */
struct TSpotState {
    THotSpotOutline Outline;
    QStringList Properties;
    bool operator==(const TSpotState&) const = default;
};

std::vector<TSpotState> StateOf(THotSpots& Spots);
