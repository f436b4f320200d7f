/*
 * Loads a fixed list of font files into Qt and reports the families they provide.
 */
#include "ApplicationFonts.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// Where Debian's fonts-wine package installs the faces with these names and metrics.
constexpr const char* FontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

}  // namespace

QStringList RegisterApplicationFonts()
{
    static QStringList families = [] {
        QStringList found;
        for (const char* file : FontFiles) {
            if (!QFile::exists(QLatin1String(file))) continue;
            // A file Qt cannot load gives -1, which has no families. Regular and bold faces can
            // share one family, hence the duplicate check.
            const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!found.contains(family)) found << family;
        }
        return found;
    }();
    return families;
}
