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
    /** How many areas had an href leading out of the page, which no hot spot keeps. */
    int DroppedLinks = 0;
};

/** Reads the <map> named MapName (by name or id; the first <map> when empty) from real-world
    HTML: any case, unquoted attributes, unclosed tags, spaces in coordinate lists. An <area>
    whose shape or coordinates cannot be read is skipped with a warning; ENoImageMap when there
    is no such map. */
THtmlImageMap ReadHtmlImageMap(const QByteArray& Html, const QString& MapName = {});

/** Adds one hot spot per area to Control, in order. */
void AddHotSpots(TVistrel& Control, const QList<THtmlArea>& Areas);

/** How WriteHtmlImageMap writes its page. */
struct THtmlPageOptions {
    /** The picture's address, as the page names it. */
    QString PictureSource;
    /** The page's title. */
    QString Title;
    /** Only the <img usemap> and its <map>, for pasting into a page. */
    bool Fragment = false;
};

/** A complete UTF-8 page (or, as asked, the fragment alone) with an <img usemap> showing the
    control's picture at the control's size and a <map> named after the control, in which each
    hot spot's area answers a browser exactly at the pixels where the control answers with that
    hot spot: the outline of those pixels, a hair inside the pixel borders (a browser counts a
    point on an area's edge as inside), so that overlaps are already resolved and areas stand in
    list order. A hot spot that answers nowhere has no area. EMapTooLarge for a control too
    large to map. */
QByteArray WriteHtmlImageMap(TVistrel& Control, const THtmlPageOptions& Options);
