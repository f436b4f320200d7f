/*
 * Makes file writes fail for real, on a tiny tmpfs filled to its last bytes or in a forked child
 * under a file size limit, and then checks that the failure did no harm. The target's constructor
 * mounts the disk, writes the old file, fills the rest and notes the folder's names, in that
 * order. Its Run performs the write and its Damage compares content and names with what was noted.
 * A preparation step that fails leaves its reason in FSkipped.
 */
#include "FailingWrites.h"

#include <vistrel/core/WholeFile.h>

#include <QDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

TFullDisk::TFullDisk()
{
    if (geteuid() != 0) {
        FSkipped = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    const QByteArray where = QFile::encodeName(FMountPoint.path());
    if (!FMountPoint.isValid() || mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
        FSkipped = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    FMounted = true;
}

bool TFullDisk::FillLeaving(qint64 Free)
{
    // The filler takes what is free now less Free: with 200000 bytes free and Free 4096 it is
    // 195904 bytes. Space is measured again because the disk hands out whole pages.
    return FMounted && WriteWholeFile(Path(QStringLiteral("filler")), QByteArray(FreeBytes() - Free, '\0')).isEmpty()
        && FreeBytes() <= Free;
}

TFullDisk::~TFullDisk()
{
    // The body runs before FMountPoint is destroyed, so the folder is unmounted by the time
    // QTemporaryDir removes it. MNT_DETACH works even while a file there is open.
    if (FMounted) umount2(QFile::encodeName(FMountPoint.path()).constData(), MNT_DETACH);
}

qint64 TFullDisk::FreeBytes() const
{
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(FMountPoint.path()).constData(), &disk) != 0) return 0;
    return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
}

QString WithFileSizeLimit(qint64 Limit, const std::function<QString()>& Work)
{
    int channel[2];
    if (pipe(channel) != 0) return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(Limit), static_cast<rlim_t>(Limit)};
        QByteArray said = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? Work().toUtf8() : QByteArray("setrlimit failed");
        for (qsizetype at = 0; at < said.size();) {
            const ssize_t n = write(channel[1], said.constData() + at, static_cast<size_t>(said.size() - at));
            if (n <= 0) break;
            at += n;
        }
        // Ends the child without exit handlers and without flushing stdio buffers copied from the
        // parent, which would print pending output twice.
        _exit(0);
    }
    // While the parent held this end open, read below would never see the end of the data.
    close(channel[1]);
    QByteArray said;
    char chunk[4096];
    // Reads to the end before waitpid: a child with more to say than the pipe holds would
    // otherwise block, with both sides waiting.
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;) said.append(chunk, n);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return QStringLiteral("no child process");
    if (!WIFEXITED(status)) return QStringLiteral("the child process ended by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(said);
}

QStringList FolderEntries(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TFailingTarget::TFailingTarget(const TFailingWrite& Way, const QString& OwnFolder, const QByteArray& OldContent)
    : FWay(Way), FFolder(OwnFolder), FOldContent(OldContent)
{
    if (Way.DiskFree >= 0) {
        FDisk = std::make_unique<TFullDisk>();
        FSkipped = FDisk->Skipped();
        if (!FSkipped.isEmpty()) return;
        FFolder = FDisk->Folder();
    }
    FPath = Way.Target ? QString::fromLatin1(Way.Target) : FFolder + QStringLiteral("/old.file");
    if (!Way.Target && !WriteWholeFile(FPath, FOldContent).isEmpty()) FSkipped = QStringLiteral("cannot write the old file");
    // Comes after the old file, which needs room, and before the names are noted, so the filler
    // counts as expected.
    if (FDisk && !FDisk->FillLeaving(Way.DiskFree)) FSkipped = QStringLiteral("cannot fill the disk");
    FEntries = FolderEntries(FFolder);
}

QString TFailingTarget::Run(const std::function<QString()>& Write) const
{
    return FWay.FileSizeLimit >= 0 ? WithFileSizeLimit(FWay.FileSizeLimit, Write) : Write();
}

QString TFailingTarget::Damage() const
{
    QStringList damage;
    if (!FWay.Target) {
        QFile old(FPath);
        if (!old.open(QIODevice::ReadOnly) || old.readAll() != FOldContent) damage << QStringLiteral("the old file changed");
    }
    if (const QStringList now = FolderEntries(FFolder); now != FEntries)
        damage << QStringLiteral("the folder holds %1, not %2").arg(now.join(' '), FEntries.join(' '));
    return damage.join(QStringLiteral("; "));
}
