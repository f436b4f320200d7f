#pragma once
// TEditorWindow: the hot-spot editor's main window.
#include <vistrel/authoring/RecoveryCopy.h>

#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QUndoCommand;
class QLabel;
class QStackedWidget;
class TMapCanvas;
class TMapDocument;
class THotSpot;
class THotSpotListPanel;
class TPropertyPanel;
class TTestModeView;

/** Opens a picture (a new map) or a form file holding a TVistrel, edits its hot spots on the
    canvas, the list and the property panel with undo, shows the live control in test mode and
    saves the form in its own notation. Errors are shown in a message box naming the file; the
    window stays as it was. While the map has unsaved changes a recovery copy of it is kept,
    written every minute; it goes when the map is saved or closed. */
class TEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TEditorWindow(QWidget* Parent = nullptr);
    ~TEditorWindow() override;

    /** Opens Path: a picture starts a new map, anything else is read as a form file (asking
        which control when it holds several). False, with a message, when it cannot be read. */
    bool OpenFile(const QString& Path);
    /** Saves in place (a new map asks for a file); false when not saved. */
    bool Save();
    /** Saves to Path in the document's notation (text for a new map), adding the notation's
        extension when Path has none; false with a message when it fails. */
    bool SaveAs(const QString& Path);
    /** Adds the hot spots of the SVG drawing at Path, its viewBox fitted to the picture, as one
        undoable step; without a map, starts one over the drawing as Qt SVG draws it. False,
        with a message, when the drawing cannot be read. */
    bool ImportSvg(const QString& Path);
    /** Writes the picture and hot spots as an SVG drawing to Path; false with a message. */
    bool ExportSvg(const QString& Path);
    /** Path as Save as writes it: with the extension of the document's file (".txt" for text,
        ".bin" for binary without one) when Path has none and names no file that is there. */
    static QString WithFormExtension(const QString& Path, const QString& DocumentPath, bool Binary);
    /** Exports the map to Path: the interactive page, or the image-map page with its picture
        beside it; false with a message when it fails. */
    bool Export(const QString& Path, bool Interactive);
    void SetTestMode(bool On);
    bool TestMode() const { return FTestMode; }

    /** The selected hot spots onto the system clipboard as form text. */
    void CopySelection();
    void CutSelection();
    /** Adds the hot spots of the clipboard's form text (from any map or a text editor) at the
        end of the list, selected; false, saying why in the status line, for other text. */
    bool Paste();
    /** Copies of the selected hot spots, 10 pixels right and down, with the next free IDs. */
    void DuplicateSelection();
    void SelectAll();
    /** Joins the selected hot spots into one; splits the selected one into its parts; cuts the
        selected hot spots out of the one among them that holds them. Refusals are said in the
        status line. */
    void JoinSelection();
    void SplitSelection();
    void CutOutSelection();

    /** Writes the recovery copy now when the map has unsaved changes; false when writing
        failed (said in the status line). */
    bool WriteRecoveryCopy();
    /** The timer's way: the map is taken at once, its file made on a worker thread and
        written when done, unless the map was saved, closed or replaced meanwhile. Does
        nothing while one is being made. */
    void StartRecoveryCopy();
    bool RecoveryCopyRunning() const { return FRecoveryRunning; }
    void SetRecoveryInterval(int Milliseconds) { FRecoveryTimer.setInterval(Milliseconds); }
    const TRecoveryCopy& Recovery() const { return *FRecovery; }
    /** Offers each copy a crashed editor left (recover or discard) until one is recovered;
        true when one was. */
    bool OfferRecovery();
    /** Opens the leftover copy as the map it was of, with its changes unsaved, and removes it. */
    bool Recover(const TRecoveryCopy::TLeftover& Leftover);

    TMapCanvas* Canvas() const { return FCanvas; }
    TPropertyPanel* Properties() const { return FProperties; }
    THotSpotListPanel* HotSpotList() const { return FList; }
    TTestModeView* TestView() const { return FTestView; }
    QUndoStack& Stack() { return FStack; }
    TMapDocument* Document() const { return FDocument.get(); }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildActions();
    void BuildEditActions(QMenu* Edit);
    void BuildPartsMenu();
    void BuildPanels();
    QAction* AddAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                       std::function<void()> Run);
    /** An action whose shortcut works only while the focus is on the canvas (or test view) or
        in Others: never while a text field elsewhere is typed in. */
    QAction* AddLocalAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                            std::function<void()> Run, const std::vector<QWidget*>& Others = {});
    void Adopt(std::unique_ptr<TMapDocument> Document);
    /** Asks what to do with unsaved changes; false when the user cancels. */
    bool MaybeSave();
    void AskOpen();
    void AskSaveAs();
    void AskImportSvg();
    void AskExportSvg();
    void AskExport(bool Interactive);
    void ShowSelection(const std::vector<int>& Indexes);
    void AfterEdit();
    void Select(const std::vector<int>& Indexes);
    void InsertCopies(std::vector<std::unique_ptr<THotSpot>> Copies, const QString& Text);
    /** A command and the selection once it is done. */
    struct TSelectingEdit {
        std::unique_ptr<QUndoCommand> Command;
        std::vector<int> Selection;
    };
    /** Pushes the command Make builds and selects what it says, or says in the status line
        why it was refused. */
    void PushOrSay(const std::function<TSelectingEdit()>& Make);
    void UpdateTitle();
    /** Removes the recovery copy; one being made is not written. */
    void DiscardRecovery();
    void FinishRecoveryCopy(int Generation, const QByteArray& Bytes, const QString& Path, const QString& Error);
    void Notice(const QString& Text);
    void Fail(const QString& What, const QString& Path, const std::exception& Error);

    QUndoStack FStack;
    std::unique_ptr<TMapDocument> FDocument;
    TMapCanvas* FCanvas;
    THotSpotListPanel* FList;
    TPropertyPanel* FProperties;
    QStackedWidget* FPages;
    TTestModeView* FTestView;
    QLabel* FPointerStatus;
    std::vector<QAction*> FEditActions;  // off in test mode
    QAction* FTestAction = nullptr;
    bool FTestMode = false;
    // The selection and press flags before test mode, given back after it: what a test click
    // does is not an edit.
    std::vector<std::pair<bool, bool>> FFlagsBeforeTest;
    std::unique_ptr<TRecoveryCopy> FRecovery;
    QTimer FRecoveryTimer;
    QThreadPool FRecoveryPool;  // one thread; waited for before the window goes
    int FRecoveryGeneration = 0;  // changes whenever a copy being made must not be written
    bool FRecoveryRunning = false;
};
