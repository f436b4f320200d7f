// The one writer of files, on disks and devices where writing fails for real: the old file
// stays byte for byte, no temporary file is left, and the error gives the system's cause.
#include <vistrel/core/WholeFile.h>
#include "FailingWrites.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray OldContent = "the old file\n";

QByteArray Content(qint64 Size)
{
    QByteArray bytes(Size, '\0');
    for (qint64 i = 0; i < Size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

QByteArray ReadBack(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Writes Data whole, or in the 1000-byte pieces a streaming writer gives the device.
QString Write(const QString& Path, const QByteArray& Data, bool InPieces)
{
    if (!InPieces) return WriteWholeFile(Path, Data);
    TWholeFile file(Path);
    for (qsizetype at = 0; at < Data.size(); at += 1000)
        if (file.Device().write(Data.constData() + at, std::min<qsizetype>(1000, Data.size() - at)) < 0) break;
    return file.Commit();
}

}  // namespace

TEST(WholeFile, WritesNewAndExistingFilesAndDevices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    for (bool pieces : {false, true}) {
        SCOPED_TRACE(pieces ? "in pieces" : "whole");
        ASSERT_EQ(Write(path, Content(5000), pieces), QString());
        EXPECT_EQ(ReadBack(path), Content(5000));
        ASSERT_EQ(Write(path, OldContent, pieces), QString());  // replaced, not appended to
        EXPECT_EQ(ReadBack(path), OldContent);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"out.txt"});
        ASSERT_EQ(Write(QStringLiteral("/dev/null"), Content(5000), pieces), QString());
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());  // written through, still the device
    }
}

TEST(WholeFile, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const TFailingWrite ways[] = {
        {"a file size limit met part way", 4096, -1, nullptr, "File too large"},
        {"a file size limit of nothing", 0, -1, nullptr, "File too large"},
        {"a disk that fills part way", -1, 8192, nullptr, "No space left on device"},
        {"a disk already full", -1, 0, nullptr, "No space left on device"},
        {"a full device", -1, -1, "/dev/full", "No space left on device"},
        {"a missing folder", -1, -1, "/nonexistent-folder/out.txt", "No such file or directory"},
    };
    const QByteArray data = Content(64 * 1024);
    for (const TFailingWrite& way : ways) {
        for (bool pieces : {false, true}) {
            SCOPED_TRACE(std::string(way.Name) + (pieces ? ", in pieces" : ", whole"));
            QTemporaryDir dir;
            const TFailingTarget target(way, dir.path(), OldContent);
            if (!target.Skipped().isEmpty()) {
                std::printf("skipped %s: %s\n", way.Name, qPrintable(target.Skipped()));
                continue;
            }
            EXPECT_EQ(target.Run([&] { return Write(target.Path(), data, pieces); }).toStdString(), way.Cause);
            EXPECT_EQ(target.Damage(), QString());
        }
    }
}
