#pragma once
// Writing a file whole or not at all.
#include <QByteArray>
#include <QString>

/** Writes Data to Path whole or not at all: a regular or new file through a temporary file
    renamed over it, so a failed write leaves the old content; a device or pipe (/dev/null, a
    FIFO) directly, since renaming over it would replace the device with a plain file. Returns
    the error, or an empty string when written. */
QString WriteWholeFile(const QString& Path, const QByteArray& Data);
