#pragma once
// The floor: a plain opaque widget that only copies an image to the screen.
#include <QImage>
#include <QRegion>
#include <QWidget>

/** A window whose one child shows one of two images of one size, copying only the rectangles
    of each paint event. Switching between the images makes every copy a visible change. */
struct TShownImage {
    TShownImage(const QImage& First, const QImage& Second);
    /** Switches to the other image and repaints Area (the whole widget when empty) at once or,
        with Later set, through update() and the event loop; true once the backing store shows
        the other image at Probe. */
    bool SwitchAndShow(const QRegion& Area, QPoint Probe, bool Later);

    QWidget Window;
    QWidget* Widget;
};
