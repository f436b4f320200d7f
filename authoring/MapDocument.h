#pragma once
// A hot-spot map being authored: one live TVistrel read from a form file or made from a picture,
// saved back in the file's own notation without losing what the editor did not touch.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TVistrel;

/** Owns the control being edited and the form it came from. Errors are raised as exceptions
    (std::exception subclasses) whose what() names the file and what is wrong; a failed Open or
    NewFromPicture leaves the document as it was, a failed Save or SaveAs leaves the old file
    whole. */
class TMapDocument {
public:
    TMapDocument();
    ~TMapDocument();
    TMapDocument(const TMapDocument&) = delete;
    TMapDocument& operator=(const TMapDocument&) = delete;

    /** The names of the TVistrel components the form file at path holds (text or binary). */
    static QStringList VistrelNames(const QString& path);
    /** The same, of a form's canonical text lines. */
    static QStringList VistrelNamesOf(const QStringList& Lines);

    /** Reads the form file at path and takes the TVistrel named vistrelName from it (the first
        one when vistrelName is empty). */
    void Open(const QString& path, const QString& vistrelName = {});
    /** Picks one of the names of a form's controls; empty gives up. */
    using TChooser = std::function<QString(const QStringList& names)>;
    /** Reads the form file at path once and takes the TVistrel choose names when it holds
        several (the only one otherwise); false, with the document as it was, when choose
        gives up. */
    bool Open(const QString& path, const TChooser& choose);
    /** Starts a new map over the picture at picturePath (any format Qt reads); the document has
        no path until SaveAs. */
    void NewFromPicture(const QString& picturePath);
    /** Starts a new map over picture (a drawing rendered, say), named sourcePath in errors. */
    void NewFromImage(const QImage& picture, const QString& sourcePath);

    /** The control being edited; null before the first Open or NewFromPicture. */
    TVistrel* Control() const;
    /** The form file the document was read from or last saved to; empty for a new map. */
    QString Path() const;
    /** Whether the form file is in the binary notation. */
    bool IsBinary() const;

    /** The form as Save would write it, in its own notation. */
    QByteArray Contents() const;

    /** The form as it stands now, taken at once (the control written out; after the first
        edit, once per document, also the file's control read again and written for the
        baseline a save compares with); Bytes makes the file's contents from it later, on any
        thread, while the document goes on. */
    class TSnapshot {
    public:
        /** The form in the document's notation, as Contents gave it when the snapshot was
            taken; std::exception subclasses on failure. */
        QByteArray Bytes() const;

    private:
        friend class TMapDocument;
        struct TData;
        std::shared_ptr<const TData> FData;
    };
    TSnapshot Snapshot() const;
    /** The document saves to Path from now on, in its own notation (empty: it has no file,
        as a new map). */
    void Rename(const QString& Path);

    /** Writes the form back to Path() in its own notation. */
    void Save();
    /** Writes the form to path in the given notation; path becomes the document's path. */
    void SaveAs(const QString& path, bool binary);

private:
    /** Always: choose names the control whatever the form holds (empty: the first). */
    bool Open(const QString& path, const TChooser& choose, bool always);

    class TImpl;
    std::unique_ptr<TImpl> Impl;
};
