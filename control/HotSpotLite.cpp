/*
 * Switches the base hot spot to showing states through pictures only.
 */
#include "HotSpotLite.h"

THotSpotLite::THotSpotLite(TCollection* Collection) : THotSpot(Collection)
{
    FPicturesOnly = true;
}
