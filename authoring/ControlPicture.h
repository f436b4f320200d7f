#pragma once
// The picture a control shows under its hot spots, at the control's size, for a web page.
#include <QByteArray>
#include <QImage>

class TVistrel;

/** The control's picture as the control lays it out (stretched or not) at its width and height,
    taken the way the control takes each hot spot's look from it; null without a picture or
    without a size. */
QImage ControlPicture(const TVistrel& Control);

/** Image in the format Qt names by Suffix (PNG when empty); empty for a null image or a
    format Qt cannot write. */
QByteArray EncodeImage(const QImage& Image, const QString& Suffix = {});
