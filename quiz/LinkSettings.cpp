/*
 * Loads the link settings by laying non-empty stored values over the struct's defaults.
 */
#include "LinkSettings.h"

#include <QSettings>

TLinkSettings TLinkSettings::Load()
{
    TLinkSettings link;
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvella"),
                             QStringLiteral("Corvella"));
    // Trimmed before the empty test, so an address of only spaces keeps the default; the caption
    // keeps its spaces.
    const QString address = settings.value(QStringLiteral("Link/Address")).toString().trimmed();
    const QString caption = settings.value(QStringLiteral("Link/Caption")).toString();
    if (!address.isEmpty()) link.Address = address;
    if (!caption.isEmpty()) link.Caption = caption;
    return link;
}
