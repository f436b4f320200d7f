#pragma once
// The shell's "open" for web addresses, through one seam so tests never start a browser.
#include <QString>
#include <QUrl>
#include <functional>

/** Hands Address to the desktop's default handler, when it is an http or https address with
    a host; anything else is refused quietly. Returns whether it was handed over (what the
    handler then does is not looked at). */
bool ShellOpen(const QString& Address);
/** Replaces the desktop's handler; an empty function restores it. */
void SetShellOpenHook(std::function<void(const QUrl& Url)> Hook);
