#pragma once
// Whether a modifier key is held down right now, with a seam so tests choose the answer.
#include <functional>

/** True while a Ctrl key is held down (asked of the window system at the moment of the call). */
bool CtrlKeyDown();
/** Replaces the probe CtrlKeyDown asks; an empty function restores the window system's answer. */
void SetCtrlKeyProbe(std::function<bool()> Probe);
