/*
 * Hides the tooltip Qt is showing; does nothing when none is visible.
 */
#include "HintInfo.h"

#include <QToolTip>

void CancelHint()
{
    if (QToolTip::isVisible()) QToolTip::hideText();
}
