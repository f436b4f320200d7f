#pragma once
// hotspotmap's commands: one function each, in a file of its own, listed in main.cpp's table.
#include "CommandLine.h"

void RunTrace(const QStringList& Args);
void RunTraceAll(const QStringList& Args);
void RunImportHtml(const QStringList& Args);
void RunExportHtml(const QStringList& Args);
void RunExportWeb(const QStringList& Args);
void RunExportPicture(const QStringList& Args);
void RunImportSvg(const QStringList& Args);
void RunExportSvg(const QStringList& Args);
