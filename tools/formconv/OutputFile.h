#pragma once
// TOutputFile: where formconv writes a named output.
#include <QByteArray>
#include <QFile>
#include <QString>

/** A named output written whole or not at all: a regular file (or a new one) is written as a
    temporary file beside it and renamed over it by Commit, so a failed run leaves no
    half-written form behind; a device or pipe (/dev/null, a FIFO) is written directly. Not
    synced to disk: like a compiler's output it is the system's to flush, and a sync costs more
    than the conversion. Failures end the program with formconv's message and status 1. */
class TOutputFile {
public:
    explicit TOutputFile(const QString& Name);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    QIODevice& Device() { return FFile; }
    /** Removes what was written (the temporary file), as after a failed conversion. */
    void Discard();
    [[noreturn]] void Fail(const QString& Message);
    void Commit();

private:
    void OpenTemporary();

    QString FName;
    QByteArray FPath;
    QByteArray FTemporary;  // empty when writing directly
    QFile FFile;
};

/** Prints "formconv: File: Message" and exits with status 1. */
[[noreturn]] void Fail(const QString& File, const QString& Message);
