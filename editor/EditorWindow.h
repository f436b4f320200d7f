#pragma once
// TEditorWindow: the hot-spot editor's main window.
#include <QMainWindow>
#include <QUndoStack>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QStackedWidget;
class TMapCanvas;
class TMapDocument;
class THotSpotListPanel;
class TPropertyPanel;

/** Opens a picture (a new map) or a form file holding a TVistrel, edits its hot spots on the
    canvas, the list and the property panel with undo, shows the live control in test mode and
    saves the form in its own notation. Errors are shown in a message box naming the file; the
    window stays as it was. */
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
    /** Saves to Path in the document's notation (text for a new map); false with a message
        when it fails. */
    bool SaveAs(const QString& Path);
    /** Exports the map to Path: the interactive page, or the image-map page with its picture
        beside it; false with a message when it fails. */
    bool Export(const QString& Path, bool Interactive);
    void SetTestMode(bool On);
    bool TestMode() const { return FTestMode; }

    TMapCanvas* Canvas() const { return FCanvas; }
    TPropertyPanel* Properties() const { return FProperties; }
    THotSpotListPanel* HotSpotList() const { return FList; }
    QUndoStack& Stack() { return FStack; }
    TMapDocument* Document() const { return FDocument.get(); }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildActions();
    void BuildPanels();
    QAction* AddAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                       std::function<void()> Run);
    void Adopt(std::unique_ptr<TMapDocument> Document);
    /** Asks what to do with unsaved changes; false when the user cancels. */
    bool MaybeSave();
    void AskOpen();
    void AskSaveAs();
    void AskExport(bool Interactive);
    void ShowSelection(const std::vector<int>& Indexes);
    void UpdateTitle();
    void Fail(const QString& What, const std::exception& Error);

    QUndoStack FStack;
    std::unique_ptr<TMapDocument> FDocument;
    TMapCanvas* FCanvas;
    THotSpotListPanel* FList;
    TPropertyPanel* FProperties;
    QStackedWidget* FPages;
    QWidget* FTestPage;
    QLabel* FPointerStatus;
    std::vector<QAction*> FEditActions;  // off in test mode
    QAction* FTestAction = nullptr;
    bool FTestMode = false;
    // The selection and press flags before test mode, given back after it: what a test click
    // does is not an edit.
    std::vector<std::pair<bool, bool>> FFlagsBeforeTest;
};
