/*
 * Runs the map editor's main window: it opens, saves and exports one document at a time and ties
 * the canvas, the hot spot list and the property panel together. Edits go through the shared undo
 * stack, whose signals refresh the list, the title and the recovery copy, while the canvas's
 * selection is the one the panels follow. Replacing the document runs in a fixed order, so that
 * neither the test view, the undo commands nor the panels still refer to the old control when it
 * is freed. Test mode lends the same control to another page, with editing switched off, and puts
 * its hot spots' flags back afterwards. Work started by menus, the timer or closing runs inside
 * GuardEntryPoint, and file errors are caught where they occur and shown with their path.
 */
#include "EditorWindow.h"

#include "HotSpotListPanel.h"
#include "MapCanvas.h"
#include "PropertyPanel.h"
#include "TestModeView.h"
#include "TraceAllDialog.h"
#include "WandSettingsBar.h"

#include <vistrel/authoring/AddTracedRegionsCommand.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/WebExport.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/ExceptionHandler.h>
#include <vistrel/widgets/MessageBox.h>

#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QString ProgramName = QStringLiteral("HotSpotEditor");
// One minute between recovery copies.
constexpr int RecoveryMilliseconds = 60 * 1000;
constexpr double ScreenShare = 0.8;  // of the screen's available area the window first takes

// Goes by the name alone and does not look into the file: "photo.PNG" gives "png", which is looked
// up among the formats Qt can read. A name without a suffix is no picture, so OpenFile reads it as
// a form.
bool IsPictureFile(const QString& Path)
{
    const QByteArray suffix = QFileInfo(Path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

// The cause in an error that names the file it is about: without that name, which the message
// around it gives once.
QString CauseOf(const std::exception& Error, const QString& Path)
{
    // For the path "a.txt", "a.txt: bad header" becomes "bad header". A text that does not start
    // with the path and a colon is returned whole.
    const QString text = QString::fromUtf8(Error.what());
    const QString prefix = Path + QStringLiteral(": ");
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}
}  // namespace

TEditorWindow::TEditorWindow(QWidget* Parent)
    : QMainWindow(Parent), FCanvas(new TMapCanvas(FStack)), FList(new THotSpotListPanel(FStack)),
      FProperties(new TPropertyPanel(FStack)), FPages(new QStackedWidget), FTestView(new TTestModeView),
      FPointerStatus(new QLabel), FRecovery(std::make_unique<TRecoveryCopy>())
{
    FPages->addWidget(FCanvas);
    FPages->addWidget(FTestView);
    setCentralWidget(FPages);
    BuildPanels();
    BuildActions();
    statusBar()->addPermanentWidget(FPointerStatus);
    connect(FCanvas, &TMapCanvas::statusChanged, FPointerStatus, &QLabel::setText);
    connect(FCanvas, &TMapCanvas::noticed, this, &TEditorWindow::Notice);
    connect(FTestView, &TTestModeView::reported, this, &TEditorWindow::Notice);
    connect(FCanvas, &TMapCanvas::selectionChanged, this, [this] { ShowSelection(FCanvas->Selection()); });
    // A pick in the list goes to the canvas only. The property panel is not told from here: it is
    // filled by ShowSelection when the canvas reports its selection changed.
    connect(FList, &THotSpotListPanel::selectionChanged, this,
            [this](const std::vector<int>& Indexes) { FCanvas->SetSelection(Indexes); });
    // The stack sends indexChanged for a push, an undo and a redo alike, so this one connection
    // covers edits from whichever tool or panel made them.
    connect(&FStack, &QUndoStack::indexChanged, this, &TEditorWindow::AfterEdit);
    // Comes only when the clean state flips. Calling setClean() on a stack that is already clean
    // sends nothing, which is why saving also updates the title and drops the recovery copy
    // itself.
    connect(&FStack, &QUndoStack::cleanChanged, this, [this](bool Clean) {
        UpdateTitle();
        if (Clean) DiscardRecovery();  // nothing unsaved to recover
    });
    FRecoveryTimer.setInterval(RecoveryMilliseconds);
    connect(&FRecoveryTimer, &QTimer::timeout, this, [this] { GuardEntryPoint([this] { StartRecoveryCopy(); }); });
    // With one thread, tasks given to this pool run one after another, so two recovery copies
    // cannot be written at the same time.
    FRecoveryPool.setMaxThreadCount(1);
    FRecoveryTimer.start();
    const QScreen* shown = screen();
    // An available area of 1920 x 1080 gives 1536 x 864. One of 700 x 500 would give 560 x 400,
    // which expandedTo raises to 640 x 480.
    const QSize size = shown ? shown->availableGeometry().size() * ScreenShare : QSize(1000, 700);
    resize(size.expandedTo(QSize(640, 480)));
    UpdateTitle();
    statusBar()->showMessage(tr("Open a picture to start a map, or a form file (Ctrl+O)"));
}

TEditorWindow::~TEditorWindow()
{
    FRecoveryPool.waitForDone();  // its result, queued to this window, goes with it
    SetTestMode(false);  // the control goes back to its document before either is freed
    // Clearing a stack that holds commands sends its signals, so AfterEdit and UpdateTitle run
    // once more here. It has to happen while the panels and the document are still there.
    FStack.clear();
    DiscardRecovery();
}

void TEditorWindow::BuildPanels()
{
    auto* listDock = new QDockWidget(tr("Hot spots"), this);
    // Qt's saveState and restoreState know docks and toolbars by their object names, so the names
    // should stay fixed and differ from each other.
    listDock->setObjectName("HotSpots");
    listDock->setWidget(FList);
    addDockWidget(Qt::LeftDockWidgetArea, listDock);
    auto* propertyDock = new QDockWidget(tr("Properties"), this);
    propertyDock->setObjectName("Properties");
    propertyDock->setWidget(FProperties);
    addDockWidget(Qt::RightDockWidgetArea, propertyDock);
    FProperties->setMinimumWidth(260);
}

// The action belongs to the menu and is also added to the window, so its keys work wherever the
// focus is in the window. Run is wrapped in GuardEntryPoint here, so callers can pass functions
// that throw.
QAction* TEditorWindow::AddAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                                  std::function<void()> Run)
{
    auto* action = Menu->addAction(Text);
    action->setShortcuts(Keys);
    connect(action, &QAction::triggered, this, [Run = std::move(Run)] { GuardEntryPoint(Run); });
    addAction(action);
    return action;
}

// Makes an action whose keys work only while the focus is in the pages (canvas or test view) or in
// one of Others, including their children. From the menu it can be chosen whatever has the focus.
QAction* TEditorWindow::AddLocalAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                                       std::function<void()> Run, const std::vector<QWidget*>& Others)
{
    QAction* action = AddAction(Menu, Text, Keys, std::move(Run));
    // The panels are children of the window, so if the action stayed on it, the
    // widget-with-children context would still let the keys fire in all of them.
    removeAction(action);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FPages->addAction(action);
    for (QWidget* other : Others) other->addAction(action);
    return action;
}

void TEditorWindow::BuildActions()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    AddAction(file, tr("&Open..."), {QKeySequence::Open}, [this] { AskOpen(); });
    AddAction(file, tr("&Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { Save(); });
    AddAction(file, tr("Save &as..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { AskSaveAs(); });
    file->addSeparator();
    AddAction(file, tr("Import SVG..."), {}, [this] { AskImportSvg(); });
    AddAction(file, tr("Export SVG..."), {}, [this] { AskExportSvg(); });
    AddAction(file, tr("Export &HTML..."), {}, [this] { AskExport(false); });
    AddAction(file, tr("Export &web page..."), {}, [this] { AskExport(true); });
    file->addSeparator();
    // close() leads to closeEvent, which asks about unsaved changes, so nothing is asked here.
    AddAction(file, tr("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

    // Has to come before anything else is added to FEditActions: BuildEditActions assigns the
    // whole list, and entries pushed earlier would be lost and stay enabled in test mode.
    BuildEditActions(menuBar()->addMenu(tr("&Edit")));
    BuildPartsMenu();

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setObjectName("Tools");
    auto* group = new QActionGroup(this);
    const std::pair<QString, TMapCanvas::TTool> toolActions[] = {
        {tr("Select (V)"), TMapCanvas::TTool::Select},     {tr("Rectangle (R)"), TMapCanvas::TTool::Rectangle},
        {tr("Ellipse (E)"), TMapCanvas::TTool::Ellipse},   {tr("Polygon (P)"), TMapCanvas::TTool::Polygon},
        {tr("Magic wand (W)"), TMapCanvas::TTool::Wand}};
    // Matched to toolActions by position: index 3 is Polygon in both and gets P. A tool added or
    // moved in one array needs the same change in the other.
    const Qt::Key keys[] = {Qt::Key_V, Qt::Key_R, Qt::Key_E, Qt::Key_P, Qt::Key_W};
    // Single keys belong to the map: typed into a text field they are text.
    for (std::size_t i = 0; i < std::size(toolActions); ++i) {
        const TMapCanvas::TTool tool = toolActions[i].second;
        QAction* action = AddLocalAction(tools, toolActions[i].first, {QKeySequence(keys[i])},
                                         [this, tool] { FCanvas->SetTool(tool); });
        action->setCheckable(true);
        // setChecked does not send triggered, so SetTool is not called here. The mark on Select is
        // right only as long as the canvas starts with that tool.
        action->setChecked(i == 0);
        group->addAction(action);
        bar->addAction(action);
        FEditActions.push_back(action);
    }
    tools->addSeparator();
    // The traced regions are pushed as a single command, so one undo takes them all back. The push
    // also carries the command out at once. Without a map or a picture nothing happens.
    FEditActions.push_back(AddAction(tools, tr("Trace all..."), {}, [this] {
        TVistrel* control = FCanvas->Control();
        if (!control || !control->Picture()->Graphic()) return;
        TTraceAllDialog dialog(control->Picture()->Graphic()->Image(), this);
        if (dialog.exec() == QDialog::Accepted) FStack.push(new TAddTracedRegionsCommand(*control->HotSpots(), dialog.Traced()));
    }));
    // Kept out of FEditActions, since it must stay enabled to lead back out of test mode. It
    // toggles by FTestMode rather than by its own check mark, which SetTestMode sets to match.
    FTestAction = AddLocalAction(tools, tr("&Test mode (T)"), {QKeySequence(Qt::Key_T)}, [this] { SetTestMode(!FTestMode); });
    FTestAction->setCheckable(true);
    bar->addSeparator();
    bar->addAction(FTestAction);
    addToolBar(new TWandSettingsBar(FCanvas->Wand(), this));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The Equal key is there for keyboards where plus is typed as Shift and =, so zooming in needs
    // no Shift.
    FEditActions.push_back(AddLocalAction(view, tr("Zoom &in (+)"), {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
                                          [this] { FCanvas->ZoomIn(); }));
    FEditActions.push_back(AddLocalAction(view, tr("Zoom &out (-)"), {QKeySequence(Qt::Key_Minus)}, [this] { FCanvas->ZoomOut(); }));
    FEditActions.push_back(AddAction(view, tr("Zoom to &fit"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                                     [this] { FCanvas->ZoomToFit(); }));
    FEditActions.push_back(AddAction(view, tr("&Actual size"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
                                     [this] { FCanvas->SetZoom(1); }));
}

void TEditorWindow::BuildEditActions(QMenu* Edit)
{
    // Own actions rather than the stack's: a command that throws must not cross the event loop.
    QAction* undo = AddAction(Edit, tr("&Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { FStack.undo(); });
    QAction* redo = AddAction(Edit, tr("&Redo"),
                              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                              [this] { FStack.redo(); });
    // Only the text follows the stack, not the enabled state: with nothing to undo, the action can
    // still be chosen and undo() does nothing.
    connect(&FStack, &QUndoStack::undoTextChanged, undo, [undo](const QString& Text) { undo->setText(tr("&Undo %1").arg(Text)); });
    connect(&FStack, &QUndoStack::redoTextChanged, redo, [redo](const QString& Text) { redo->setText(tr("&Redo %1").arg(Text)); });
    Edit->addSeparator();
    // These work on the canvas and the list; in the property panel Delete clears a picture, in
    // a text field they edit its text.
    const std::vector<QWidget*> list{FList};
    // The entries are evaluated from first to last, and each call adds its action to the menu, so
    // the order here is also the order in the menu.
    FEditActions = {
        undo, redo,
        AddLocalAction(Edit, tr("Cu&t"), {QKeySequence::Cut}, [this] { CutSelection(); }, list),
        AddLocalAction(Edit, tr("&Copy"), {QKeySequence::Copy}, [this] { CopySelection(); }, list),
        AddLocalAction(Edit, tr("&Paste"), {QKeySequence::Paste}, [this] { Paste(); }, list),
        AddLocalAction(Edit, tr("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { DuplicateSelection(); }, list),
        AddLocalAction(Edit, tr("&Delete"), {QKeySequence::Delete}, [this] { FCanvas->DeleteSelection(); }, list),
        // The canvas's own: a second action on the same keys would make them ambiguous there.
        FCanvas->SelectAllAction(),
    };
    Edit->addAction(FCanvas->SelectAllAction());
    FList->addAction(FCanvas->SelectAllAction());
}

void TEditorWindow::BuildPartsMenu()
{
    QMenu* parts = menuBar()->addMenu(tr("&Parts"));
    const std::vector<QWidget*> list{FList};
    // These three also get their keys in the list, where hot spots can be selected too, and join
    // FEditActions so that test mode switches them off.
    FEditActions.push_back(AddLocalAction(parts, tr("&Join into one hot spot"), {QKeySequence(Qt::CTRL | Qt::Key_J)},
                                          [this] { JoinSelection(); }, list));
    FEditActions.push_back(AddLocalAction(parts, tr("&Split into parts"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
                                          [this] { SplitSelection(); }, list));
    FEditActions.push_back(AddLocalAction(parts, tr("&Cut out of the enclosing hot spot"),
                                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
                                          [this] { CutOutSelection(); }, list));
}

void TEditorWindow::ShowSelection(const std::vector<int>& Indexes)
{
    FList->SetSelection(Indexes);
    FProperties->SetTarget(FCanvas->Control(), Indexes);
}

void TEditorWindow::AfterEdit()
{
    // The list's rows are read again, which clears its selection: it follows the canvas's.
    FList->Refresh();
    // Taken from the canvas, not from what the list showed before: after an undo or a redo the old
    // rows may stand for other hot spots.
    FList->SetSelection(FCanvas->Selection());
}

// Qt shows the modified mark where "[*]" stands, and only while the window is marked modified. A
// document without a path has not been saved yet and is called "new map". Both arguments are
// filled in one pass, so a file name containing "%2" is shown as it is.
void TEditorWindow::UpdateTitle()
{
    QString name = tr("(no map)");
    if (FDocument) name = FDocument->Path().isEmpty() ? tr("new map") : QFileInfo(FDocument->Path()).fileName();
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, ProgramName));
    setWindowModified(!FStack.isClean());
}

void TEditorWindow::Notice(const QString& Text) { statusBar()->showMessage(Text, 10000); }

// Gives, for example, "Cannot open a.txt: bad header", with the path named once even when the
// error text starts with it.
void TEditorWindow::Fail(const QString& What, const QString& Path, const std::exception& Error)
{
    ShowMessageBox(ProgramName, QStringLiteral("%1 %2: %3").arg(What, Path, CauseOf(Error, Path)));
}

// --- files -----------------------------------------------------------------------------------

bool TEditorWindow::OpenFile(const QString& Path)
{
    // The file is read into a new document, and only Adopt touches the window. A failed read or a
    // cancelled choice therefore leaves the current map as it was. Unsaved changes are not asked
    // about here: a caller must do that first, as AskOpen does.
    auto document = std::make_unique<TMapDocument>();
    try {
        if (IsPictureFile(Path)) {
            document->NewFromPicture(Path);
        } else {
            const bool chosen = document->Open(Path, [&](const QStringList& Names) {
                bool ok = false;
                const QString name = QInputDialog::getItem(this, ProgramName, tr("%1 holds several maps; edit which?").arg(Path),
                                                           Names, 0, false, &ok);
                // The empty name tells Open that the choice was cancelled.
                return ok ? name : QString();
            });
            // A cancelled choice is no error, so no message is shown.
            if (!chosen) return false;
        }
    } catch (const std::exception& e) {
        Fail(tr("Cannot open"), Path, e);
        return false;
    }
    Adopt(std::move(document));
    return true;
}

// Takes over Document and frees the old one. The order matters: test mode ends and the stack is
// emptied while the old map still exists, then the canvas and both panels let go of it, and only
// then does the assignment to FDocument destroy it. The new control is handed out after that.
void TEditorWindow::Adopt(std::unique_ptr<TMapDocument> Document)
{
    SetTestMode(false);
    FStack.clear();  // its commands refer to the old map's hot spots
    DiscardRecovery();
    FCanvas->SetControl(nullptr);
    FProperties->SetTarget(nullptr, {});
    FList->SetTarget(nullptr);
    FDocument = std::move(Document);
    FCanvas->SetControl(FDocument->Control());
    FList->SetTarget(FDocument->Control()->HotSpots());
    FProperties->SetTarget(FDocument->Control(), {});
    // The new map counts as unchanged, also when it was just made from a picture, so MaybeSave
    // asks nothing until something is edited.
    FStack.setClean();
    UpdateTitle();
    FCanvas->setFocus();
    statusBar()->showMessage(tr("%1 hot spots").arg(FDocument->Control()->HotSpots()->Count()), 5000);
}

bool TEditorWindow::Save()
{
    if (!FDocument) return false;
    SetTestMode(false);  // what a test did (hints on, clicks' selection) is not saved
    if (FDocument->Path().isEmpty()) {
        AskSaveAs();
        // AskSaveAs returns no result, so it is read from the stack: a successful save marks it
        // clean, while a cancelled or failed one leaves a changed map unclean. MaybeSave relies on
        // that false to stop closing or opening.
        return FStack.isClean();
    }
    try {
        FDocument->Save();
    } catch (const std::exception& e) {
        Fail(tr("Cannot save"), FDocument->Path(), e);
        return false;
    }
    FStack.setClean();
    DiscardRecovery();  // also when the stack was clean: a recovered map is saved now
    UpdateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(FDocument->Path()), 5000);
    return true;
}

// Adds an extension to a name typed without one. "map" becomes "map.dfm" when the document is
// "shop.dfm"; for a document without a form file of its own it becomes "map.bin" or "map.txt",
// depending on Binary. "map.frm" and "map." stay as typed.
QString TEditorWindow::WithFormExtension(const QString& Path, const QString& DocumentPath, bool Binary)
{
    // A file that is there (a device, a name chosen to overwrite) is written as named.
    if (!QFileInfo(Path).suffix().isEmpty() || Path.endsWith(QLatin1Char('.')) || QFileInfo::exists(Path)) return Path;
    const QString own = QFileInfo(DocumentPath).suffix();
    // A picture's extension is not taken over, or a form would be written under a name such as
    // "map.png", which OpenFile would then read as a picture.
    const bool ownIsForm = !own.isEmpty() && !IsPictureFile(DocumentPath);
    return Path + QLatin1Char('.') + (ownIsForm ? own : Binary ? QStringLiteral("bin") : QStringLiteral("txt"));
}

bool TEditorWindow::SaveAs(const QString& Path)
{
    if (!FDocument) return false;
    SetTestMode(false);
    // Worked out before the try, so the error and the status line name the file actually written,
    // not the name as typed.
    const QString path = WithFormExtension(Path, FDocument->Path(), FDocument->IsBinary());
    try {
        // The document keeps its text or binary format whatever extension was chosen.
        FDocument->SaveAs(path, FDocument->IsBinary());
    } catch (const std::exception& e) {
        Fail(tr("Cannot save"), path, e);
        return false;
    }
    FStack.setClean();
    DiscardRecovery();
    // The name can change while the stack was clean all along; no cleanChanged comes then, so the
    // title is set here.
    UpdateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(path), 5000);
    return true;
}

void TEditorWindow::AskOpen()
{
    // Choosing Discard throws nothing away yet: if the file dialog is then cancelled, the map is
    // still there with its changes.
    if (!MaybeSave()) return;
    QStringList pictures;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) pictures << "*." + QString::fromLatin1(format);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open a picture or a form"), {},
        tr("Forms and pictures (*.txt *.dfm *.frm *.bin %1);;All files (*)").arg(pictures.join(QLatin1Char(' '))));
    if (!path.isEmpty()) OpenFile(path);
}

void TEditorWindow::AskSaveAs()
{
    if (!FDocument) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the form as"), FDocument->Path(),
                                                      tr("Form files (*.txt *.dfm);;All files (*)"));
    if (!path.isEmpty()) SaveAs(path);
}

void TEditorWindow::AskExport(bool Interactive)
{
    if (!FDocument) return;
    const QFileInfo form(FDocument->Path().isEmpty() ? tr("map") : FDocument->Path());
    // Suggests a page beside the form: "shop.v2.txt" gives "shop.v2.html", since completeBaseName
    // cuts only the last suffix.
    const QString path = QFileDialog::getSaveFileName(
        this, Interactive ? tr("Export the map as a web page") : tr("Export the map as an HTML image map"),
        form.dir().filePath(form.completeBaseName() + QLatin1String(".html")), tr("Web pages (*.html *.htm)"));
    if (!path.isEmpty()) Export(path, Interactive);
}

// The web page is reported as one file, the image map as two: the page and the picture at
// PictureBeside(Path). The stack's clean state is left alone, because an export does not replace
// saving the form.
bool TEditorWindow::Export(const QString& Path, bool Interactive)
{
    if (!FDocument) return false;
    const QString title = QFileInfo(Path).completeBaseName();
    try {
        if (Interactive) ExportWebPage(*FDocument->Control(), Path, title);
        else ExportHtmlPage(*FDocument->Control(), Path, PictureBeside(Path), title);
    } catch (const std::exception& e) {
        Fail(tr("Cannot export"), Path, e);
        return false;
    }
    statusBar()->showMessage(Interactive ? tr("Exported %1").arg(Path)
                                         : tr("Exported %1 and %2").arg(Path, PictureBeside(Path)), 5000);
    return true;
}

// True means the caller may go on and give up the current map: there is nothing to save, it was
// saved, or the user chose Discard. Cancel and a save that failed both give false.
bool TEditorWindow::MaybeSave()
{
    if (!FDocument || FStack.isClean()) return true;
    const auto answer = QMessageBox::question(this, ProgramName, tr("The map has unsaved changes. Save them?"),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) return Save();
    return answer == QMessageBox::Discard;
}

// After Discard the stack is still unclean, so cleanChanged does not come and the recovery copy
// has to be dropped here.
void TEditorWindow::closeEvent(QCloseEvent* Event)
{
    bool close = true;
    GuardEntryPoint([&] { close = MaybeSave(); });
    if (close) {
        DiscardRecovery();  // saved, or its changes given up
        Event->accept();
    } else {
        Event->ignore();
    }
}

// --- test mode -------------------------------------------------------------------------------

void TEditorWindow::SetTestMode(bool On)
{
    // Asking for test mode without a map counts as asking for it to be off. Asking for the current
    // state changes nothing, so saving, Adopt and the destructor can call this with false at any
    // time.
    TVistrel* control = FDocument ? FDocument->Control() : nullptr;
    On = On && control;
    // Done before the early return because a click has already flipped the check mark: when test
    // mode is refused for want of a map, the mark must be taken back.
    if (FTestAction) FTestAction->setChecked(On);
    if (On == FTestMode) return;
    FTestMode = On;
    // With undo, redo and the editing commands off, the hot spots should keep their order, which
    // the flags saved by index depend on.
    for (QAction* action : FEditActions) action->setEnabled(!On);
    // What a test does is no edit: the panels wait until it ends.
    FList->setEnabled(!On);
    FProperties->setEnabled(!On);
    THotSpots* spots = control ? control->HotSpots() : nullptr;
    if (On) {
        FFlagsBeforeTest.clear();
        for (int i = 0; i < spots->Count(); ++i) {
            THotSpot* spot = spots->Items(i);
            FFlagsBeforeTest.emplace_back(spot->Selected(), spot->Down());
            spot->RebuildClippedBitmaps();  // the looks of outlines and colours edited since
        }
        // The place of the picture's top-left corner, in the pages' coordinates. With the same
        // zoom the picture stays put when the page changes: a corner at (40, 25) on the pages is
        // passed on as (40, 25).
        const QPointF origin = FCanvas->mapTo(FPages, FCanvas->ToWidget({0, 0}).toPoint());
        FPages->setCurrentWidget(FTestView);
        FTestView->Show(control, FCanvas->Zoom(), origin);
        control->Invalidate();
        statusBar()->showMessage(tr("Test mode: the map as the program shows it. T goes back to editing."));
    } else {
        FTestView->Release();
        if (control) {
            // Puts back what clicks changed, directly and not through the stack, so a test leaves
            // no undo step. The loop ends at the shorter of the two lists, so neither is read past
            // its end.
            for (int i = 0; i < spots->Count() && i < static_cast<int>(FFlagsBeforeTest.size()); ++i) {
                spots->Items(i)->SetSelected(FFlagsBeforeTest[i].first);
                spots->Items(i)->SetDown(FFlagsBeforeTest[i].second);
            }
        }
        FPages->setCurrentWidget(FCanvas);
        // The single-key shortcuts work only with the focus inside the pages or a widget given
        // them, so the canvas takes it back.
        FCanvas->setFocus();
        statusBar()->clearMessage();
    }
}
