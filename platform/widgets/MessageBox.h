#pragma once
// Every modal message box of the platform goes through one seam, so tests read a message's text
// and answer it without a real modal loop.
#include <QString>
#include <functional>

/** Shows a modal message box with one OK button and waits until it is closed. */
void ShowMessageBox(const QString& Caption, const QString& Text);
/** Replaces the box ShowMessageBox opens; an empty function restores the real modal box. */
void SetMessageBoxHook(std::function<void(const QString& Caption, const QString& Text)> Hook);
