#pragma once
// Hot spots as form text: the control's collection property as the form writer writes it, so
// hot spots move through the clipboard between maps, editors and text files.
#include <vistrel/control/HotSpots.h>

#include <QString>
#include <memory>
#include <vector>

/** The hot spots at Indexes of Spots as a "HotSpots = <" ... "end>" property, one item each,
    exactly as the form writer writes a control's hot spots (without their selection). */
QString HotSpotsText(const THotSpots& Spots, const std::vector<int>& Indexes);

/** The hot spots Text holds: a "HotSpots = <" ... ">" property, or form text with a TVistrel
    (the first one's). std::invalid_argument naming what is wrong when Text holds neither. */
std::vector<std::unique_ptr<THotSpot>> ReadHotSpotsText(const QString& Text);
