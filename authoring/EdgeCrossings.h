#pragma once
// A bound on how often the edges of filled shapes cross, found before Qt's path clipper is asked
// to resolve them (its time grows steeply with the crossings).
#include "SvgElementReader.h"

#include <cstddef>
#include <vector>

/** Whether the edges of Shapes' rings cross each other at most Budget times. Also false when
    the edges lie so that even counting them would take long (very many long, overlapping
    edges): such outlines are refused rather than resolved. */
bool CrossingsWithin(const std::vector<TFilledShape>& Shapes, std::size_t Budget);
