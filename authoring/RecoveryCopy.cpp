/*
 * Keeps an editor's copy as files that share one fresh id in a folder: the map, the path it came
 * from and a lock. The first Write takes the lock and later ones go on holding it; Leftovers knows
 * an abandoned copy by being able to take its lock. Discard lets the lock go, and a later Write
 * takes it again under the same id.
 */
#include "RecoveryCopy.h"

#include <vistrel/core/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

namespace {
const QString MapSuffix = QStringLiteral(".map");
const QString OriginSuffix = QStringLiteral(".origin");
const QString LockSuffix = QStringLiteral(".lock");

QString PathIn(const QString& Folder, const QString& Id, const QString& Suffix)
{
    return QDir(Folder).filePath(Id + Suffix);
}

// A lock is judged by its process alone: a copy of an editor running for hours is no leftover.
std::unique_ptr<QLockFile> LockOf(const QString& Folder, const QString& Id)
{
    auto lock = std::make_unique<QLockFile>(PathIn(Folder, Id, LockSuffix));
    lock->setStaleLockTime(0);
    return lock;
}
}  // namespace

TRecoveryCopy::TRecoveryCopy(QString Folder)
    : FFolder(std::move(Folder)), FId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TRecoveryCopy::~TRecoveryCopy() = default;

QString TRecoveryCopy::DefaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

QString TRecoveryCopy::FilePath(const QString& Suffix) const { return PathIn(FFolder, FId, Suffix); }

QString TRecoveryCopy::Write(const QByteArray& Contents, const QString& OriginalPath)
{
    if (!QDir().mkpath(FFolder)) return QStringLiteral("%1: the folder cannot be made").arg(FFolder);
    // The lock is taken before the first file appears, so another editor listing the folder finds
    // the copy held.
    if (!FLock) {
        FLock = LockOf(FFolder, FId);
        if (!FLock->tryLock(0)) {
            // A lock object kept here would make the next Write skip locking and write unheld.
            FLock.reset();
            return QStringLiteral("%1: the lock cannot be taken").arg(FilePath(LockSuffix));
        }
    }
    // The origin first: a map file without one is never offered.
    QString error = WriteWholeFile(FilePath(OriginSuffix), OriginalPath.toUtf8());
    if (error.isEmpty()) error = WriteWholeFile(FilePath(MapSuffix), Contents);
    return error;
}

void TRecoveryCopy::Discard()
{
    // The map goes first, since Leftovers searches by map files: if the editor ends between the
    // two removals, the origin left alone is not offered. The lock is held until both removals
    // were tried.
    QFile::remove(FilePath(MapSuffix));
    QFile::remove(FilePath(OriginSuffix));
    if (FLock) FLock->unlock();
    FLock.reset();
}

bool TRecoveryCopy::Exists() const { return QFile::exists(FilePath(MapSuffix)); }

std::vector<TRecoveryCopy::TLeftover> TRecoveryCopy::Leftovers(const QString& Folder)
{
    std::vector<TLeftover> leftovers;
    const QDir dir(Folder);
    // Sorted by time, so the newest copy comes first.
    for (const QString& name : dir.entryList({QLatin1Char('*') + MapSuffix}, QDir::Files, QDir::Time)) {
        const QString id = name.chopped(MapSuffix.size());
        QFile origin(PathIn(Folder, id, OriginSuffix));
        if (!origin.open(QIODevice::ReadOnly)) continue;
        const std::unique_ptr<QLockFile> lock = LockOf(Folder, id);
        if (!lock->tryLock(0)) continue;  // its editor is running
        // Taking the lock only asks whether the editor still runs; the list keeps no hold on the
        // copies.
        lock->unlock();
        leftovers.push_back({id, PathIn(Folder, id, MapSuffix), QString::fromUtf8(origin.read(64 * 1024))});
    }
    return leftovers;
}

void TRecoveryCopy::Remove(const TLeftover& Leftover)
{
    // The folder comes from the copy's own path, so leftovers listed from a folder other than the
    // default one are found too.
    const QString folder = QFileInfo(Leftover.CopyPath).absolutePath();
    QFile::remove(PathIn(folder, Leftover.Id, MapSuffix));
    QFile::remove(PathIn(folder, Leftover.Id, OriginSuffix));
}
