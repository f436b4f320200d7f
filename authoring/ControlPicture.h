#pragma once
// The picture a control shows under its hot spots, at the control's size, for a web page.
#include <QImage>

class TVistrel;

/** The control's picture as the control lays out its background (flattened over Color where it
    is not opaque, stretched or not) at its width and height; null without a picture or
    without a size. */
QImage ControlPicture(const TVistrel& Control);
