#pragma once
// A TVistrel over a benchmark map, shown in a window of its own size.
#include "BenchMap.h"
#include <vistrel/control/Vistrel.h>

#include <QWidget>

/** The window and its control: clipped polygon hot spots with the default yellow hover. The
    window is shown (and exposed) unless Show is false. */
struct TShownVistrel {
    explicit TShownVistrel(const TBenchMap& Map, bool Show = true);
    /** False (with Why set) unless the control's surface holds the map's picture and, when
        shown, the window's backing store shows that surface. */
    bool Check(const TBenchMap& Map, const char** Why);
    /** Moves the pointer to Map's hot spot To and waits until the backing store shows its
        hover look and From's plain look again (where To's look does not cover it). */
    bool MoveAndShow(const TBenchMap& Map, int From, int To);

    QWidget Window;
    TVistrel* Control;
};
