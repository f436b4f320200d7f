#pragma once
// TRecoveryCopy: the copy of an edited map that outlives a crash of the editor.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QLockFile;

/** One editor's recovery copy: the map's form data with the path it came from, written whole
    (through the atomic writer) into a folder of such copies, beside a lock the editor holds
    while it runs. A copy whose lock no running process holds was left by an editor that ended
    without removing it, a crash, and is offered at the next start. */
class TRecoveryCopy {
public:
    /** A copy left behind: its form data's file and the map's own path (empty: a new map). */
    struct TLeftover {
        QString Id;
        QString CopyPath;
        QString OriginalPath;
    };

    /** Copies live in Folder (made when first written). */
    explicit TRecoveryCopy(QString Folder = DefaultFolder());
    /** Leaves the copy where it is: only Discard removes it. */
    ~TRecoveryCopy();
    TRecoveryCopy(const TRecoveryCopy&) = delete;
    TRecoveryCopy& operator=(const TRecoveryCopy&) = delete;

    /** The standard place: the application's data folder, "recovery" in it. */
    static QString DefaultFolder();

    /** Writes Contents as the copy of the map at OriginalPath; the error, or empty when done
        (an old copy stays whole when writing fails). */
    QString Write(const QByteArray& Contents, const QString& OriginalPath);
    /** Removes this editor's copy, if written. */
    void Discard();
    /** Whether this editor's copy is on disk. */
    bool Exists() const;

    /** The copies in Folder that no running editor holds. */
    static std::vector<TLeftover> Leftovers(const QString& Folder = DefaultFolder());
    /** Removes a leftover's files. */
    static void Remove(const TLeftover& Leftover);

private:
    QString FilePath(const QString& Suffix) const;

    QString FFolder;
    QString FId;
    std::unique_ptr<QLockFile> FLock;
};
