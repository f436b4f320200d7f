#pragma once
// The interactive web page of a hot-spot map: one self-contained HTML file.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <vector>

class TVistrel;

/** A complete UTF-8 page, working from file:// with no other file: the control's picture at
    the control's size with an SVG overlay of one element per hot spot, each filling exactly the
    pixels that hot spot's outline hits, in list order (so the last one shows on top, as the
    control answers); the control's looks (cut out of sheets the control itself drew), its
    selection mode, hints, keyboard and events, in a script of the page's own. EMapTooLarge
    for a control too large to map. */
QByteArray WriteWebPage(TVistrel& Control, const QString& Title);

/** The outline of rings as SVG path data, in whole pixels. */
QString PixelRingsPath(const std::vector<std::vector<QPoint>>& Rings);
