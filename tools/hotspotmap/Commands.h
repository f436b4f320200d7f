#pragma once
// hotspotmap's commands: one function each, in a file of its own, listed in main.cpp's table.
#include "CommandLine.h"

class TVistrel;

void RunTrace(const QStringList& Args);
void RunImportHtml(const QStringList& Args);
void RunExportHtml(const QStringList& Args);
void RunExportWeb(const QStringList& Args);
void RunExportPicture(const QStringList& Args);

/** The control's picture encoded for Path (its suffix names the format; PNG without one). */
QByteArray PictureFile(const TVistrel& Control, const QString& Path);
