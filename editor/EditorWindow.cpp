#include "EditorWindow.h"

#include "HotSpotListPanel.h"
#include "MapCanvas.h"
#include "PropertyPanel.h"
#include "WandSettingsBar.h"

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
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QString ProgramName = QStringLiteral("HotSpotEditor");

bool IsPictureFile(const QString& Path)
{
    const QByteArray suffix = QFileInfo(Path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}
}  // namespace

TEditorWindow::TEditorWindow(QWidget* Parent)
    : QMainWindow(Parent), FCanvas(new TMapCanvas(FStack)), FList(new THotSpotListPanel(FStack)),
      FProperties(new TPropertyPanel(FStack)), FPages(new QStackedWidget), FTestPage(new QWidget),
      FPointerStatus(new QLabel)
{
    FPages->addWidget(FCanvas);
    FPages->addWidget(FTestPage);
    FTestPage->setAutoFillBackground(true);
    setCentralWidget(FPages);
    BuildPanels();
    BuildActions();
    statusBar()->addPermanentWidget(FPointerStatus);
    connect(FCanvas, &TMapCanvas::statusChanged, FPointerStatus, &QLabel::setText);
    connect(FCanvas, &TMapCanvas::noticed, this, [this](const QString& Text) { statusBar()->showMessage(Text, 10000); });
    connect(FCanvas, &TMapCanvas::selectionChanged, this, [this] { ShowSelection(FCanvas->Selection()); });
    connect(FList, &THotSpotListPanel::selectionChanged, this,
            [this](const std::vector<int>& Indexes) { FCanvas->SetSelection(Indexes); });
    connect(&FStack, &QUndoStack::cleanChanged, this, &TEditorWindow::UpdateTitle);
    resize(1000, 700);
    UpdateTitle();
    statusBar()->showMessage(tr("Open a picture to start a map, or a form file (Ctrl+O)"));
}

TEditorWindow::~TEditorWindow()
{
    SetTestMode(false);  // the control goes back to its document before either is freed
    FStack.clear();
}

void TEditorWindow::BuildPanels()
{
    auto* listDock = new QDockWidget(tr("Hot spots"), this);
    listDock->setObjectName("HotSpots");
    listDock->setWidget(FList);
    addDockWidget(Qt::LeftDockWidgetArea, listDock);
    auto* propertyDock = new QDockWidget(tr("Properties"), this);
    propertyDock->setObjectName("Properties");
    propertyDock->setWidget(FProperties);
    addDockWidget(Qt::RightDockWidgetArea, propertyDock);
    FProperties->setMinimumWidth(260);
}

QAction* TEditorWindow::AddAction(QMenu* Menu, const QString& Text, const QList<QKeySequence>& Keys,
                                  std::function<void()> Run)
{
    auto* action = Menu->addAction(Text);
    action->setShortcuts(Keys);
    connect(action, &QAction::triggered, this, [Run = std::move(Run)] { GuardEntryPoint(Run); });
    addAction(action);
    return action;
}

void TEditorWindow::BuildActions()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    AddAction(file, tr("&Open..."), {QKeySequence::Open}, [this] { AskOpen(); });
    AddAction(file, tr("&Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { Save(); });
    AddAction(file, tr("Save &as..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { AskSaveAs(); });
    file->addSeparator();
    AddAction(file, tr("Export &HTML..."), {}, [this] { AskExport(false); });
    AddAction(file, tr("Export &web page..."), {}, [this] { AskExport(true); });
    file->addSeparator();
    AddAction(file, tr("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Own actions rather than the stack's: a command that throws must not cross the event loop.
    QAction* undo = AddAction(edit, tr("&Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { FStack.undo(); });
    QAction* redo = AddAction(edit, tr("&Redo"),
                              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                              [this] { FStack.redo(); });
    connect(&FStack, &QUndoStack::undoTextChanged, undo, [undo](const QString& Text) { undo->setText(tr("&Undo %1").arg(Text)); });
    connect(&FStack, &QUndoStack::redoTextChanged, redo, [redo](const QString& Text) { redo->setText(tr("&Redo %1").arg(Text)); });
    // Delete removes hot spots from the canvas or the list; in the property panel it clears a
    // picture.
    QAction* remove = edit->addAction(tr("&Delete"));
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FCanvas->addAction(remove);
    FList->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { GuardEntryPoint([&] { FCanvas->DeleteSelection(); }); });
    FEditActions = {undo, redo, remove};

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setObjectName("Tools");
    auto* group = new QActionGroup(this);
    const std::pair<QString, TMapCanvas::TTool> toolActions[] = {
        {tr("Select (V)"), TMapCanvas::TTool::Select},     {tr("Rectangle (R)"), TMapCanvas::TTool::Rectangle},
        {tr("Ellipse (E)"), TMapCanvas::TTool::Ellipse},   {tr("Polygon (P)"), TMapCanvas::TTool::Polygon},
        {tr("Magic wand (W)"), TMapCanvas::TTool::Wand}};
    const Qt::Key keys[] = {Qt::Key_V, Qt::Key_R, Qt::Key_E, Qt::Key_P, Qt::Key_W};
    for (std::size_t i = 0; i < std::size(toolActions); ++i) {
        const TMapCanvas::TTool tool = toolActions[i].second;
        QAction* action = AddAction(tools, toolActions[i].first, {QKeySequence(keys[i])},
                                    [this, tool] { FCanvas->SetTool(tool); });
        action->setCheckable(true);
        action->setChecked(i == 0);
        group->addAction(action);
        bar->addAction(action);
        FEditActions.push_back(action);
    }
    tools->addSeparator();
    FTestAction = AddAction(tools, tr("&Test mode (T)"), {QKeySequence(Qt::Key_T)}, [this] { SetTestMode(!FTestMode); });
    FTestAction->setCheckable(true);
    bar->addSeparator();
    bar->addAction(FTestAction);
    addToolBar(new TWandSettingsBar(FCanvas->Wand(), this));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    FEditActions.push_back(AddAction(view, tr("Zoom &in (+)"), {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
                                     [this] { FCanvas->ZoomIn(); }));
    FEditActions.push_back(AddAction(view, tr("Zoom &out (-)"), {QKeySequence(Qt::Key_Minus)}, [this] { FCanvas->ZoomOut(); }));
    FEditActions.push_back(AddAction(view, tr("Zoom to &fit"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                                     [this] { FCanvas->ZoomToFit(); }));
    FEditActions.push_back(AddAction(view, tr("&Actual size"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
                                     [this] { FCanvas->SetZoom(1); }));
    edit->addAction(FCanvas->SelectAllAction());
    FEditActions.push_back(FCanvas->SelectAllAction());
}

void TEditorWindow::ShowSelection(const std::vector<int>& Indexes)
{
    FList->SetSelection(Indexes);
    FProperties->SetTarget(FCanvas->Control() ? FCanvas->Control()->HotSpots() : nullptr, Indexes);
}

void TEditorWindow::UpdateTitle()
{
    QString name = tr("(no map)");
    if (FDocument) name = FDocument->Path().isEmpty() ? tr("new map") : QFileInfo(FDocument->Path()).fileName();
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, ProgramName));
    setWindowModified(!FStack.isClean());
}

void TEditorWindow::Fail(const QString& What, const std::exception& Error)
{
    ShowMessageBox(ProgramName, What + QStringLiteral("\n") + QString::fromUtf8(Error.what()));
}

// --- files -----------------------------------------------------------------------------------

bool TEditorWindow::OpenFile(const QString& Path)
{
    auto document = std::make_unique<TMapDocument>();
    try {
        if (IsPictureFile(Path)) {
            document->NewFromPicture(Path);
        } else {
            const QStringList names = TMapDocument::VistrelNames(Path);
            QString chosen;
            if (names.size() > 1) {
                bool ok = false;
                chosen = QInputDialog::getItem(this, ProgramName, tr("%1 holds several maps; edit which?").arg(Path),
                                               names, 0, false, &ok);
                if (!ok) return false;
            }
            document->Open(Path, chosen);
        }
    } catch (const std::exception& e) {
        Fail(tr("Cannot open %1").arg(Path), e);
        return false;
    }
    Adopt(std::move(document));
    return true;
}

void TEditorWindow::Adopt(std::unique_ptr<TMapDocument> Document)
{
    SetTestMode(false);
    FStack.clear();  // its commands refer to the old map's hot spots
    FCanvas->SetControl(nullptr);
    FProperties->SetTarget(nullptr, {});
    FList->SetTarget(nullptr);
    FDocument = std::move(Document);
    FCanvas->SetControl(FDocument->Control());
    FList->SetTarget(FDocument->Control()->HotSpots());
    FStack.setClean();
    UpdateTitle();
    statusBar()->showMessage(tr("%1 hot spots").arg(FDocument->Control()->HotSpots()->Count()), 5000);
}

bool TEditorWindow::Save()
{
    if (!FDocument) return false;
    if (FDocument->Path().isEmpty()) {
        AskSaveAs();
        return FStack.isClean();
    }
    try {
        FDocument->Save();
    } catch (const std::exception& e) {
        Fail(tr("Cannot save %1").arg(FDocument->Path()), e);
        return false;
    }
    FStack.setClean();
    UpdateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(FDocument->Path()), 5000);
    return true;
}

bool TEditorWindow::SaveAs(const QString& Path)
{
    if (!FDocument) return false;
    try {
        FDocument->SaveAs(Path, FDocument->IsBinary());
    } catch (const std::exception& e) {
        Fail(tr("Cannot save %1").arg(Path), e);
        return false;
    }
    FStack.setClean();
    UpdateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(Path), 5000);
    return true;
}

void TEditorWindow::AskOpen()
{
    if (!MaybeSave()) return;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open a picture or a form"), {},
        tr("Forms and pictures (*.txt *.dfm *.frm *.bin *.bmp *.jpg *.jpeg *.png *.gif);;All files (*)"));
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
    const QString path = QFileDialog::getSaveFileName(
        this, Interactive ? tr("Export the map as a web page") : tr("Export the map as an HTML image map"),
        form.dir().filePath(form.completeBaseName() + QLatin1String(".html")), tr("Web pages (*.html *.htm)"));
    if (!path.isEmpty()) Export(path, Interactive);
}

bool TEditorWindow::Export(const QString& Path, bool Interactive)
{
    if (!FDocument) return false;
    const QString title = QFileInfo(Path).completeBaseName();
    try {
        if (Interactive) ExportWebPage(*FDocument->Control(), Path, title);
        else ExportHtmlPage(*FDocument->Control(), Path, PictureBeside(Path), title);
    } catch (const std::exception& e) {
        Fail(tr("Cannot export %1").arg(Path), e);
        return false;
    }
    statusBar()->showMessage(Interactive ? tr("Exported %1").arg(Path)
                                         : tr("Exported %1 and %2").arg(Path, PictureBeside(Path)), 5000);
    return true;
}

bool TEditorWindow::MaybeSave()
{
    if (!FDocument || FStack.isClean()) return true;
    const auto answer = QMessageBox::question(this, ProgramName, tr("The map has unsaved changes. Save them?"),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) return Save();
    return answer == QMessageBox::Discard;
}

void TEditorWindow::closeEvent(QCloseEvent* Event)
{
    bool close = true;
    GuardEntryPoint([&] { close = MaybeSave(); });
    if (close) Event->accept();
    else Event->ignore();
}

// --- test mode -------------------------------------------------------------------------------

void TEditorWindow::SetTestMode(bool On)
{
    TVistrel* control = FDocument ? FDocument->Control() : nullptr;
    On = On && control;
    if (FTestAction) FTestAction->setChecked(On);
    if (On == FTestMode) return;
    FTestMode = On;
    for (QAction* action : FEditActions) action->setEnabled(!On);
    THotSpots* spots = control ? control->HotSpots() : nullptr;
    if (On) {
        FFlagsBeforeTest.clear();
        for (int i = 0; i < spots->Count(); ++i) {
            THotSpot* spot = spots->Items(i);
            FFlagsBeforeTest.emplace_back(spot->Selected(), spot->Down());
            spot->RebuildClippedBitmaps();  // the looks of outlines and colours edited since
        }
        control->setParent(FTestPage);
        control->show();
        control->Invalidate();
        FPages->setCurrentWidget(FTestPage);
        control->setFocus();
        statusBar()->showMessage(tr("Test mode: the map as the program shows it. T goes back to editing."));
    } else {
        if (control) {
            control->hide();
            control->setParent(nullptr);
            for (int i = 0; i < spots->Count() && i < static_cast<int>(FFlagsBeforeTest.size()); ++i) {
                spots->Items(i)->SetSelected(FFlagsBeforeTest[i].first);
                spots->Items(i)->SetDown(FFlagsBeforeTest[i].second);
            }
        }
        FPages->setCurrentWidget(FCanvas);
        FCanvas->setFocus();
        statusBar()->clearMessage();
    }
}
