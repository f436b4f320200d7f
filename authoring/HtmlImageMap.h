#pragma once
// HTML image maps (<map> with <area> elements) read into hot spots and written from them.
#include <vistrel/control/SpotShapeType.h>
#include <vistrel/core/Exceptions.h>

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TVistrel;

/** The HTML holds no <map> (or none of the name asked for). */
class ENoImageMap : public Exception { public: using Exception::Exception; };

/** One <area> as a hot spot: a rectangle or an ellipse spanning Box (X1, Y1, X2, Y2 as
    SetBounds takes them), or a polygon through Points. */
struct THtmlArea {
    TSpotShapeType Shape = stRectangle;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TPoints Points;
    QString Name;  // alt
    QString Hint;  // title, else alt
};

struct THtmlImageMap {
    QString Name;
    QList<THtmlArea> Areas;
    /** One line per <area> skipped, naming its line in the HTML. */
    QStringList Warnings;
    /** How many areas had an href, which no hot spot keeps. */
    int DroppedLinks = 0;
};

/** Reads the <map> named MapName (by name or id; the first <map> when empty) from real-world
    HTML: any case, unquoted attributes, unclosed tags, spaces in coordinate lists. An <area>
    whose shape or coordinates cannot be read is skipped with a warning; ENoImageMap when there
    is no such map. */
THtmlImageMap ReadHtmlImageMap(const QByteArray& Html, const QString& MapName = {});

/** Adds one hot spot per area to Control, in order. */
void AddHotSpots(TVistrel& Control, const QList<THtmlArea>& Areas);

/** An <img usemap> showing PictureSource and its <map> named after the control: rectangles
    as rect (their box, which is what the control hit-tests, whatever their angle), unturned
    circles as circle, every other outline as a poly following what the control hit-tests.
    Outlines that are never hit (or span more than 2^26 pixels) are left out. */
QByteArray WriteHtmlImageMap(const TVistrel& Control, const QString& PictureSource);
