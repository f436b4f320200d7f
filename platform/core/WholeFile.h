#pragma once
// Writing a file whole or not at all, every write and the commit checked.
#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;
class QIODevice;

/** A file written whole or not at all, a piece at a time: a regular or new file through
    QSaveFile (a temporary file beside it, put in the old file's place by Commit, so a failed
    write leaves the old content); a device or pipe (/dev/null, a FIFO) directly, since renaming
    over it would replace the device with a plain file. Every write goes straight to the system
    and is checked to its last byte, so an error names the system's cause ("No space left on
    device", "File too large") also when the disk fills part way. Destroyed uncommitted, it
    leaves the old file and no temporary file. */
class TWholeFile {
public:
    explicit TWholeFile(const QString& Path);
    ~TWholeFile();
    TWholeFile(const TWholeFile&) = delete;
    TWholeFile& operator=(const TWholeFile&) = delete;

    /** Where the content goes; after a failure it takes nothing more. */
    QIODevice& Device();
    /** Appends Count bytes; false (and Error says why) when they could not all be written. */
    bool Write(const char* Data, qint64 Count);
    /** Empty while all is well, otherwise the cause of the first failure. */
    const QString& Error() const { return FError; }
    /** Puts the file in place (or ends writing a device); returns the error, or empty. */
    QString Commit();
    /** Drops what was written: the old file stays as it was, and no temporary file. */
    void Discard();

private:
    class TSink;
    void Fail(const QString& Cause);

    std::unique_ptr<QFileDevice> FFile;
    std::unique_ptr<TSink> FSink;
    QString FError;
    bool FDirect = false;
};

/** Writes Data to Path whole or not at all (TWholeFile). Returns the error, or an empty string
    when written. */
QString WriteWholeFile(const QString& Path, const QByteArray& Data);

/** Writes Data to standard output, every byte checked (after what stdio holds for it).
    Returns the error, or an empty string when written. */
QString WriteStandardOutput(const QByteArray& Data);
