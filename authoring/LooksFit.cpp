#include "LooksFit.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/Exceptions.h>

void RefuseLooksTooLarge(TVistrel& Control)
{
    THotSpots& spots = *Control.HotSpots();
    for (int i = 0; i < spots.Count(); ++i) {
        THotSpot& spot = *spots.Items(i);
        try {
            // What the control's Loaded does for every hot spot once the form is read: the
            // picture bound and every look asked for again, a look too large refused. Asked
            // again here too, since an outline write alone (a vertex dragged) asks for none.
            spot.BindBackground();
            spot.RebuildClippedBitmaps();
        } catch (const EInvalidGraphic& e) {
            const QString name = spot.Name().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(spot.Name());
            throw EInvalidGraphic(QStringLiteral("%1: hot spot %2%3").arg(e.Message()).arg(i).arg(name));
        }
    }
}
