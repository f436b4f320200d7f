// The editor window's SVG import and export (File menu).
#include "EditorWindow.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/SvgExport.h>
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

namespace {

// Throws when the file cannot be opened, so that ImportSvg does not take it for an empty drawing.
QByteArray ReadDrawing(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) throw ESvgError(file.errorString());
    return file.readAll();
}

}  // namespace

// The drawing is read completely before anything changes, so a bad one leaves the map as it was
// and never raises the question about unsaved changes. A cancel at that question returns false
// without a message.
bool TEditorWindow::ImportSvg(const QString& Path)
{
    try {
        const QByteArray svg = ReadDrawing(Path);
        TSvgImportOptions options;
        TVistrel* control = FDocument ? FDocument->Control() : nullptr;
        // Left unset without a map; the reader then has no picture to fit the outlines to.
        if (control) options.PictureSize = QSize(control->Picture()->Width(), control->Picture()->Height());
        const TSvgDrawing drawing = ReadSvgDrawing(svg, options);
        // A map whose picture has no width or height is treated like no map at all, as there is
        // nothing to fit the drawing to.
        if (!control || options.PictureSize.isEmpty()) {
            if (!MaybeSave()) return false;
            auto document = std::make_unique<TMapDocument>();
            document->NewFromImage(RenderSvgDrawing(svg, drawing), Path);
            // Added straight to the new document, not through the undo stack: they are part of how
            // the map starts. The window takes the document over only once it is complete.
            AddHotSpots(*document->Control(), drawing.HotSpots);
            Adopt(std::move(document));
        } else {
            THotSpots& spots = *control->HotSpots();
            // Each hot spot takes three commands, so ten of them make thirty; the macro lets one
            // undo remove them all.
            FStack.beginMacro(tr("Import %1").arg(QFileInfo(Path).fileName()));
            for (const TSvgHotSpot& spot : drawing.HotSpots) {
                auto* add = new TAddHotSpotCommand(spots, THotSpotOutline::Polygon(spot.Outline), tr("Import"));
                // The push carries the command out and hands it to the stack. The hot spot must be
                // in the list before the next two commands can address it by index.
                FStack.push(add);
                FStack.push(new TSetPropertyCommand(spots, {add->Index()}, "Name", spot.Name));
                FStack.push(new TSetPropertyCommand(spots, {add->Index()}, "Hint", spot.Hint));
            }
            FStack.endMacro();
        }
        // Parts of the drawing that were left out do not fail the import; they are listed after
        // the count.
        statusBar()->showMessage(drawing.Warnings.isEmpty()
                                     ? tr("%1 hot spots imported").arg(drawing.HotSpots.size())
                                     : tr("%1 hot spots imported; left out: %2")
                                           .arg(drawing.HotSpots.size())
                                           .arg(drawing.Warnings.join(QStringLiteral("; "))),
                                 10000);
        return true;
    } catch (const std::exception& e) {
        Fail(tr("Cannot import"), Path, e);
        return false;
    }
}

bool TEditorWindow::ExportSvg(const QString& Path)
{
    if (!FDocument) return false;
    // The error comes back as text, empty on success, and is wrapped in an exception below because
    // Fail takes one.
    const QString error = WriteWholeFile(Path, WriteSvgDrawing(*FDocument->Control()));
    if (!error.isEmpty()) {
        Fail(tr("Cannot export"), Path, std::runtime_error(error.toStdString()));
        return false;
    }
    statusBar()->showMessage(tr("Exported %1").arg(Path), 5000);
    return true;
}

void TEditorWindow::AskImportSvg()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import an SVG drawing"), {},
                                                      tr("SVG drawings (*.svg);;All files (*)"));
    // An empty path means the dialog was cancelled. The result can be ignored, as ImportSvg shows
    // its own message on failure.
    if (!path.isEmpty()) ImportSvg(path);
}

void TEditorWindow::AskExportSvg()
{
    if (!FDocument) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Export as an SVG drawing"), {},
                                                      tr("SVG drawings (*.svg);;All files (*)"));
    if (!path.isEmpty()) ExportSvg(path);
}
