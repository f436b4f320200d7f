// The window's recovery copy: written while the map has unsaved changes, offered after a crash.
#include "EditorWindow.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

// Writes at once on the calling thread, unlike StartRecoveryCopy. True also means that there was
// nothing to write.
bool TEditorWindow::WriteRecoveryCopy()
{
    // In test mode the map carries the test's state (hints on, clicked selection): the next
    // minute's copy is taken after it.
    if (!FDocument || FStack.isClean() || FTestMode) return true;
    QString error;
    try {
        // Failures come in two ways: Write returns a text, empty on success, and making the
        // contents may throw. Both end up in error and are reported alike below.
        error = FRecovery->Write(FDocument->Contents(), FDocument->Path());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty()) return true;
    statusBar()->showMessage(tr("The recovery copy could not be written: %1").arg(error), 10000);
    return false;
}

void TEditorWindow::DiscardRecovery()
{
    // Disowns a copy still being made. If it started at generation 4, this makes the count 5, and
    // FinishRecoveryCopy drops its bytes instead of bringing back the file removed here.
    ++FRecoveryGeneration;
    FRecovery->Discard();
}

void TEditorWindow::StartRecoveryCopy()
{
    if (!FDocument || FStack.isClean() || FRecoveryRunning || FTestMode) return;
    // The snapshot, path and generation are taken here and captured by value, so the worker reads
    // none of the window's members while the user goes on editing.
    const TMapDocument::TSnapshot snapshot = FDocument->Snapshot();
    const QString path = FDocument->Path();
    const int generation = FRecoveryGeneration;
    FRecoveryRunning = true;
    FRecoveryPool.start([this, snapshot, path, generation] {
        QByteArray bytes;
        QString error;
        try {
            // An exception must not leave the pool's thread, so it is carried back as text.
            bytes = snapshot.Bytes();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Queued to the window's own thread: the file, the status bar and the running flag are
        // touched there and need no lock.
        QMetaObject::invokeMethod(this, [this, generation, bytes, path, error] {
            GuardEntryPoint([&] { FinishRecoveryCopy(generation, bytes, path, error); });
        }, Qt::QueuedConnection);
    });
}

void TEditorWindow::FinishRecoveryCopy(int Generation, const QByteArray& Bytes, const QString& Path,
                                       const QString& Error)
{
    // Cleared before the early return, or a dropped copy would keep every later one from starting.
    FRecoveryRunning = false;
    // Edits made since the snapshot do not change the generation, so a slightly older state may be
    // written; a later copy picks them up.
    if (Generation != FRecoveryGeneration || FStack.isClean()) return;  // saved or replaced since
    const QString error = Error.isEmpty() ? FRecovery->Write(Bytes, Path) : Error;
    if (!error.isEmpty())
        statusBar()->showMessage(tr("The recovery copy could not be written: %1").arg(error), 10000);
}

bool TEditorWindow::Recover(const TRecoveryCopy::TLeftover& Leftover)
{
    // Opened into a separate document first: if the copy cannot be read, the current map and the
    // leftover file both stay.
    auto document = std::make_unique<TMapDocument>();
    try {
        document->Open(Leftover.CopyPath);
    } catch (const std::exception& e) {
        Fail(tr("Cannot recover"), Leftover.CopyPath, e);
        return false;
    }
    // From here the document goes by the path of the original map rather than that of the recovery
    // file.
    document->Rename(Leftover.OriginalPath);
    Adopt(std::move(document));
    // Has to come before WriteRecoveryCopy below, which does nothing while the stack is clean.
    FStack.resetClean();  // the recovered changes are not in the map's file
    UpdateTitle();
    TRecoveryCopy::Remove(Leftover);
    WriteRecoveryCopy();  // this editor's own copy now holds them
    statusBar()->showMessage(tr("Recovered the unsaved changes; save them to keep them"), 10000);
    return true;
}

bool TEditorWindow::OfferRecovery()
{
    for (const TRecoveryCopy::TLeftover& leftover : TRecoveryCopy::Leftovers()) {
        const QString name = leftover.OriginalPath.isEmpty() ? tr("a new map") : leftover.OriginalPath;
        QMessageBox box(QMessageBox::Question, QStringLiteral("HotSpotEditor"),
                        tr("The editor ended without saving the changes to %1. Recover them?").arg(name),
                        QMessageBox::NoButton, this);
        QPushButton* recover = box.addButton(tr("Recover"), QMessageBox::AcceptRole);
        box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        box.setDefaultButton(recover);
        box.exec();
        // Ends the loop whether or not the recovery works, leaving the remaining copies for
        // another time. A copy that cannot be opened is kept too, since only a successful Recover
        // removes it.
        if (box.clickedButton() == recover) return Recover(leftover);
        TRecoveryCopy::Remove(leftover);
    }
    return false;
}
