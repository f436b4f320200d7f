#include "LooksFit.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/Exceptions.h>

void RefuseLooksTooLarge(TVistrel& Control)
{
    THotSpots& spots = *Control.HotSpots();
    for (int i = 0; i < spots.Count(); ++i) {
        THotSpot& spot = *spots.Items(i);
        try {
            // What the control does on a hot spot's first visit, and its Loaded for every one:
            // the picture bound and every look asked for, a look too large refused.
            spot.BindBackground();
        } catch (const EInvalidGraphic& e) {
            const QString name = spot.Name().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(spot.Name());
            throw EInvalidGraphic(QStringLiteral("%1: hot spot %2%3").arg(e.Message()).arg(i).arg(name));
        }
    }
}
