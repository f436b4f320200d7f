#pragma once
// TWandTool: the magic wand, tracing the region of like colour under a click into a hot spot.
#include "CanvasTool.h"

#include <vistrel/authoring/RegionTracer.h>

/** A click traces the region of like colour under it (TraceRegion) into a new polygon. */
class TWandTool : public TCanvasTool {
public:
    using TCanvasTool::TCanvasTool;

    void Press(const TToolEvent& Event) override;

    TTraceOptions& Options() { return FOptions; }

private:
    TTraceOptions FOptions;
};
