#pragma once
// The fonts the windows name, registered with the application from Debian's fonts-wine files.
#include <QStringList>

/** Registers "Tahoma" (regular and bold) and "MS Sans Serif" from the fonts-wine package when
    its files are installed; a font that is missing falls back to a plain sans-serif face (TFont
    asks for one). Registers each file once per run; returns the families now registered. */
QStringList RegisterApplicationFonts();
