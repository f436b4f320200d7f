#pragma once
// A control's picture and hot spots written as an SVG drawing.
#include <QByteArray>

class TVistrel;

/** An SVG drawing the size of Control's picture (viewBox in picture pixels): the picture
    embedded as a PNG data URI, then one <path> per hot spot in order, its id the hot spot's
    Name ("hotspotN" for an unnamed N-th) and its <title> the Hint. Each path follows the
    outline the control hit-tests (an ellipse or a box as the traced outline of its hit test)
    with fill-rule evenodd and a transparent fill, so reading the drawing back answers at
    every pixel as the control did. Hot spots never hit are left out. */
QByteArray WriteSvgDrawing(const TVistrel& Control);
