#include "OutputFile.h"

#include <cstdio>
#include <cstdlib>

void Fail(const QString& File, const QString& Message)
{
    std::fprintf(stderr, "formconv: %s: %s\n", qPrintable(File), qPrintable(Message));
    std::exit(1);
}

TOutputFile::TOutputFile(const QString& Name) : FName(Name), FFile(Name)
{
    if (!FFile.Error().isEmpty()) ::Fail(FName, FFile.Error());
}

void TOutputFile::Fail(const QString& Message)
{
    // The write's own cause, when a write failed, says more than the converter's report of it.
    const QString cause = FFile.Error().isEmpty() ? Message : FFile.Error();
    FFile.Discard();  // exit runs no destructors
    ::Fail(FName, cause);
}

void TOutputFile::Commit()
{
    const QString error = FFile.Commit();
    if (!error.isEmpty()) ::Fail(FName, error);
}
