#pragma once
// TOutputFile: where formconv writes a named output.
#include <vistrel/core/WholeFile.h>

#include <QString>

/** A named output written whole or not at all (TWholeFile): a failed run leaves the old file
    and no half-written form. Failures end the program with formconv's message and status 1. */
class TOutputFile {
public:
    explicit TOutputFile(const QString& Name);

    QIODevice& Device() { return FFile.Device(); }
    /** Drops what was written, keeping the old file. */
    void Discard() { FFile.Discard(); }
    /** Drops what was written and ends with Message (or the write's own cause). */
    [[noreturn]] void Fail(const QString& Message);
    void Commit();

private:
    QString FName;
    TWholeFile FFile;
};

/** Prints "formconv: File: Message" and exits with status 1. */
[[noreturn]] void Fail(const QString& File, const QString& Message);
