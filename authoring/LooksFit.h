#pragma once
// Whether a control's hot spots would read back from the form that holds them.
class TVistrel;

/** Throws EInvalidGraphic naming the first hot spot whose looks no bitmap can take (its box
    beyond the picture size limit). The form reader refuses such a hot spot once the control is
    read, so a form holding one would not open again: it is refused before it is written. */
void RefuseLooksTooLarge(TVistrel& Control);
