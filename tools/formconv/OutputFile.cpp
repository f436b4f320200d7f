/*
 * Chooses between two ways of writing when the object is built: an existing path that is not a
 * regular file is opened directly, and other paths get a temporary file in the same directory. The
 * caller writes through Device and then calls Commit, which closes the file and renames it into
 * place. An empty FTemporary marks the direct way, so Discard and Commit leave the path itself
 * alone there.
 */
#include "OutputFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void Fail(const QString& File, const QString& Message)
{
    std::fprintf(stderr, "formconv: %s: %s\n", qPrintable(File), qPrintable(Message));
    std::exit(1);
}

TOutputFile::TOutputFile(const QString& Name) : FName(Name)
{
    const QFileInfo info(Name);
    // A link is resolved first, since renaming over the link would replace it and leave its target
    // unchanged.
    FPath = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : Name);
    struct stat existing {};
    const bool exists = stat(FPath.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) ::Fail(Name, QStringLiteral("Filename refers to a directory"));
    if (exists && access(FPath.constData(), W_OK) != 0) ::Fail(Name, SystemError());
    if (exists && !S_ISREG(existing.st_mode)) {
        // Renaming over a device would replace it with a plain file.
        FFile.setFileName(QFile::decodeName(FPath));
        if (!FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ::Fail(Name, FFile.errorString());
        return;
    }
    OpenTemporary();
    // The permissions the output has, or a new file's.
    const mode_t mask = umask(0);
    umask(mask);
    // mkstemp creates the file with mode 0600, so the mode is set here: a new file under umask 022
    // gets 0644.
    if (fchmod(FFile.handle(), exists ? existing.st_mode & 07777 : 0666 & ~mask) != 0) Fail(SystemError());
}

void TOutputFile::OpenTemporary()
{
    FTemporary = FPath + ".XXXXXX";
    const int fd = mkstemp(FTemporary.data());
    if (fd < 0) {
        FTemporary.clear();
        ::Fail(FName, SystemError());
    }
    if (!FFile.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        close(fd);
        Fail(FFile.errorString());
    }
}

void TOutputFile::Discard()
{
    if (!FTemporary.isEmpty()) unlink(FTemporary.constData());
}

void TOutputFile::Fail(const QString& Message)
{
    Discard();
    ::Fail(FName, Message);
}

void TOutputFile::Commit()
{
    FFile.close();
    if (FFile.error() != QFileDevice::NoError) Fail(FFile.errorString());
    // SystemError() is evaluated before Fail runs Discard, so unlink cannot overwrite the errno
    // that rename left.
    if (!FTemporary.isEmpty() && std::rename(FTemporary.constData(), FPath.constData()) != 0) Fail(SystemError());
}
