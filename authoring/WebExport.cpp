/*
 * Writes a map as web page files: either an image-map page with a separate picture, or one
 * interactive page. ExportHtmlPage builds both the page and the picture in memory, through
 * WriteHtmlImageMap and PictureData, before WriteOrFail stores either. Failures found here are
 * thrown as EWebExport, with a message that starts with the file's path.
 */
#include "WebExport.h"

#include "ControlPicture.h"
#include "HitMap.h"
#include "HtmlImageMap.h"
#include "WebPage.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/graphics/ImageBytes.h>

#include <QDir>
#include <QFileInfo>

namespace {

void WriteOrFail(const QString& Path, const QByteArray& Data)
{
    const QString error = WriteWholeFile(Path, Data);
    // One arg call fills both places, so a percent sign in the path is not taken for a place
    // marker.
    if (!error.isEmpty()) throw EWebExport(QStringLiteral("%1: %2").arg(Path, error));
}

}  // namespace

QString PictureBeside(const QString& PagePath)
{
    // Only the last suffix is replaced: maps/europe.v2.html gives maps/europe.v2.png.
    const QFileInfo page(PagePath);
    return page.dir().filePath(page.completeBaseName() + QLatin1String(".png"));
}

QByteArray PictureData(const TVistrel& Control, const QString& Path)
{
    // Widened before multiplying: 70000 x 70000 is 4,900,000,000, more than a 32-bit int holds.
    if (qint64{Control.Width()} * Control.Height() > THitMap::MaxPixels)
        throw EWebExport(QStringLiteral("%1: the control is too large to write its picture (%2 x %3 pixels)")
                             .arg(Path).arg(Control.Width()).arg(Control.Height()));
    const QImage image = ControlPicture(Control);
    if (image.isNull()) throw EWebExport(QStringLiteral("%1: the control shows no picture to write").arg(Path));
    const QString suffix = QFileInfo(Path).suffix();
    const QByteArray bytes = EncodeImage(image, suffix.isEmpty() ? "PNG" : suffix.toLatin1().constData());
    if (bytes.isEmpty())
        throw EWebExport(QStringLiteral("%1: cannot write a picture of type '%2' (write .png)").arg(Path, suffix));
    return bytes;
}

void ExportHtmlPage(TVistrel& Control, const QString& PagePath, const QString& PicturePath, const QString& Title)
{
    THtmlPageOptions options;
    // Relative to the page's directory: a page out/map.html with the picture out/img/map.png names
    // it img/map.png.
    options.PictureSource = QFileInfo(PagePath).dir().relativeFilePath(QFileInfo(PicturePath).absoluteFilePath());
    options.Title = Title;
    const QByteArray page = WriteHtmlImageMap(Control, options);
    const QByteArray picture = PictureData(Control, PicturePath);
    // The page first: a failure to write it (the output asked for) then leaves nothing new.
    WriteOrFail(PagePath, page);
    WriteOrFail(PicturePath, picture);
}

void ExportWebPage(TVistrel& Control, const QString& PagePath, const QString& Title)
{
    WriteOrFail(PagePath, WriteWebPage(Control, Title));
}
