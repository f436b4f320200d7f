#pragma once
// The maps the browser tests export: every kind of outline, turned, stretched, auto-sized,
// overlapping, the two programs' forms and a page of 20,000 hot spots.
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>

#include <QString>
#include <functional>
#include <memory>
#include <vector>

/** One map: its control, owned here or by the document it was read from. */
struct TWebMap {
    QString Name;
    std::unique_ptr<TMapDocument> Document;
    std::unique_ptr<TVistrel> Own;
    TVistrel& Control() const { return Own ? *Own : *Document->Control(); }
};

/** The maps every export is checked on. */
std::vector<TWebMap> AnswerMaps();
/** Hot spots with colours, a state picture, clipped and unclipped, for the looks. */
TWebMap LooksMap();
/** 20,000 small hot spots in a grid on a 1000 x 800 picture. */
TWebMap ManySpotsMap();
/** The control's answer at every pixel of its client area, row by row. */
std::vector<int> ControlAnswers(const TVistrel& Control);
