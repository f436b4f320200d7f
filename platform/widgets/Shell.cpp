/*
 * Opens web addresses through a replaceable hook or else the desktop, after a check that lets
 * through only http and https with a host.
 */
#include "Shell.h"

#include <QDesktopServices>

namespace {

std::function<void(const QUrl&)>& Hook()
{
    // Function-local, so it is constructed on first use, even from another file's static
    // initialiser.
    static std::function<void(const QUrl&)> hook;
    return hook;
}

bool IsWebAddress(const QUrl& Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !Url.host().isEmpty();
}

}  // namespace

bool ShellOpen(const QString& Address)
{
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(url)) return false;
    if (Hook()) Hook()(url);
    else QDesktopServices::openUrl(url);
    return true;
}

void SetShellOpenHook(std::function<void(const QUrl&)> Hook_)
{
    Hook() = std::move(Hook_);
}
