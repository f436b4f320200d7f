#pragma once
// Writing a map's web pages to files: the image-map page with its picture beside it, and the
// interactive page.
#include <vistrel/core/Exceptions.h>

#include <QByteArray>
#include <QString>

class TVistrel;

/** A page or its picture could not be made or written; the message names the file. */
class EWebExport : public Exception { public: using Exception::Exception; };

/** The picture's file a page at PagePath shows by default: the page's name with .png. */
QString PictureBeside(const QString& PagePath);

/** The control's picture as the page shows it, encoded as Path's suffix says (PNG when it has
    none); EWebExport for a control without a picture or a format Qt cannot write. */
QByteArray PictureData(const TVistrel& Control, const QString& Path);

/** Writes the image-map page to PagePath, then the control's picture it names (by its path
    relative to the page) to PicturePath, each whole or not at all; nothing is written when
    the page or the picture cannot be made. */
void ExportHtmlPage(TVistrel& Control, const QString& PagePath, const QString& PicturePath, const QString& Title);

/** Writes the interactive page to PagePath, whole or not at all. */
void ExportWebPage(TVistrel& Control, const QString& PagePath, const QString& Title);
