/*
 * Chooses between a direct write and a renamed temporary by what already stands at the path.
 */
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString WriteWholeFile(const QString& Path, const QByteArray& Data)
{
    const QFileInfo info(Path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(Path);
        if (!device.open(QIODevice::WriteOnly) || device.write(Data) != Data.size() || !device.flush())
            return device.errorString();
        return {};
    }
    // Until commit succeeds the target is untouched; directories also come here and fail with an
    // error.
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit())
        return file.errorString();
    return {};
}
