#pragma once
// Places where writing a file fails for real: a full disk and a file size limit.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

/** A small tmpfs (256 KB) mounted for one test, to be filled up to its last bytes; unmounted
    when destroyed. Mounting needs root: Skipped() then says why there is none. */
class TFullDisk {
public:
    TFullDisk();
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    /** Empty when mounted and filled; otherwise why not. */
    const QString& Skipped() const { return FSkipped; }
    QString Path(const QString& Name) const { return FMountPoint.filePath(Name); }
    /** The folder at the top of the disk. */
    QString Folder() const { return FMountPoint.path(); }
    /** Bytes the disk still takes. */
    qint64 FreeBytes() const;
    /** Fills the disk but for its last Free bytes (rounded to its pages); false when it cannot. */
    bool FillLeaving(qint64 Free);

private:
    QTemporaryDir FMountPoint;
    bool FMounted = false;
    QString FSkipped;
};

/** Runs Work in a child process whose files may not grow beyond Limit bytes (RLIMIT_FSIZE, with
    SIGXFSZ ignored so that the write past it fails with "File too large" instead of ending the
    process) and returns what Work returned there. */
QString WithFileSizeLimit(qint64 Limit, const std::function<QString()>& Work);

/** The names in Folder, sorted: what a failed write must leave as it found it. */
QStringList FolderEntries(const QString& Folder);

/** One way a write fails for real, a row of a test's table. */
struct TFailingWrite {
    const char* Name;
    qint64 FileSizeLimit;  // -1: none
    qint64 DiskFree;       // -1: no full disk, the test's own folder
    const char* Target;    // a fixed path (a device), or null for a file holding the old content
    const char* Cause;     // what the error must say
};

/** A TFailingWrite made ready: the old file written, the disk filled. */
class TFailingTarget {
public:
    TFailingTarget(const TFailingWrite& Way, const QString& OwnFolder, const QByteArray& OldContent);

    /** Empty when ready; otherwise why the case cannot be had here (print it and skip). */
    const QString& Skipped() const { return FSkipped; }
    /** Where to write. */
    const QString& Path() const { return FPath; }
    /** Runs Write, under the file size limit when there is one, and returns what it said. */
    QString Run(const std::function<QString()>& Write) const;
    /** What changed that must not: the old file's content, the folder's entries; empty if none. */
    QString Damage() const;

private:
    const TFailingWrite& FWay;
    std::unique_ptr<TFullDisk> FDisk;
    QString FFolder, FPath, FSkipped;
    QByteArray FOldContent;
    QStringList FEntries;
};
