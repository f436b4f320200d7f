#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes all Count bytes or says why not. A short write carries no error of its own (the system
// took what it could); the rest is written again, and that write reports the cause.
QString WriteAll(QFileDevice& File, const char* Data, qint64 Count)
{
    while (Count > 0) {
        const qint64 written = File.write(Data, Count);
        if (written <= 0) {
            const QString cause = File.errorString();
            return File.error() != QFileDevice::NoError && !cause.isEmpty() ? cause : QStringLiteral("nothing more could be written");
        }
        Data += written;
        Count -= written;
    }
    return {};
}

}  // namespace

// Hands what a writer such as the form text converter gives a QIODevice to the file, checked.
class TWholeFile::TSink : public QIODevice {
public:
    explicit TSink(TWholeFile& Owner) : FOwner(Owner) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Count) override
    {
        if (!FOwner.Write(Data, Count)) {
            setErrorString(FOwner.Error());
            return -1;
        }
        return Count;
    }

private:
    TWholeFile& FOwner;
};

TWholeFile::TWholeFile(const QString& Path)
{
    const QFileInfo info(Path);
    FDirect = info.exists() && !info.isFile() && !info.isDir();
    if (FDirect) FFile = std::make_unique<QFile>(Path);
    else FFile = std::make_unique<QSaveFile>(Path);
    // Unbuffered: each write reaches the system at once and its result is seen, where a buffer
    // flushed by the commit could fail unseen.
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(FFile->errorString());
    FSink = std::make_unique<TSink>(*this);
}

TWholeFile::~TWholeFile() { Discard(); }

void TWholeFile::Discard()
{
    if (auto* save = qobject_cast<QSaveFile*>(FFile.get()); save && save->isOpen()) {
        save->cancelWriting();
        save->commit();  // after cancelWriting, this removes the temporary file and keeps the old
    }
    Fail(QStringLiteral("discarded"));
}

QIODevice& TWholeFile::Device() { return *FSink; }

bool TWholeFile::Write(const char* Data, qint64 Count)
{
    if (!FError.isEmpty()) return false;
    const QString error = WriteAll(*FFile, Data, Count);
    if (!error.isEmpty()) Fail(error);
    return error.isEmpty();
}

void TWholeFile::Fail(const QString& Cause)
{
    if (FError.isEmpty()) FError = Cause.isEmpty() ? QStringLiteral("cannot be written") : Cause;
}

QString TWholeFile::Commit()
{
    if (!FError.isEmpty()) return FError;
    if (FDirect) {
        FFile->close();
        if (FFile->error() != QFileDevice::NoError) Fail(FFile->errorString());
        return FError;
    }
    auto& save = static_cast<QSaveFile&>(*FFile);
    if (!save.commit()) Fail(save.errorString());
    return FError;
}

QString WriteWholeFile(const QString& Path, const QByteArray& Data)
{
    TWholeFile file(Path);
    file.Write(Data.constData(), Data.size());
    return file.Commit();
}

QString WriteStandardOutput(const QByteArray& Data)
{
    if (std::fflush(stdout) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    QFile out;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return out.errorString();
    return WriteAll(out, Data.constData(), Data.size());
}
