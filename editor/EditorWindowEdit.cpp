// The window's edits of the selection: the clipboard, duplicates, selecting all, and parts.
#include "EditorWindow.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/HotSpotText.h>
#include <vistrel/authoring/NextFreeID.h>
#include <vistrel/authoring/PartCommands.h>
#include <vistrel/control/Vistrel.h>

#include <QClipboard>
#include <QGuiApplication>
#include <unordered_set>

namespace {
constexpr int DuplicateOffset = 10;  // picture pixels right and down, so the copy shows
}

// With no map or nothing selected this returns before touching the clipboard, so what it held
// before stays there.
void TEditorWindow::CopySelection()
{
    THotSpots* spots = FCanvas->Control() ? FCanvas->Control()->HotSpots() : nullptr;
    const std::vector<int>& selection = FCanvas->Selection();
    if (!spots || selection.empty()) return;
    QGuiApplication::clipboard()->setText(HotSpotsText(*spots, selection));
    Notice(tr("Copied %n hot spot(s)", nullptr, static_cast<int>(selection.size())));
}

// The copy has to come first: it reads the selected hot spots from the map, and DeleteSelection
// takes them out of it.
void TEditorWindow::CutSelection()
{
    if (FCanvas->Selection().empty()) return;
    CopySelection();
    FCanvas->DeleteSelection();
}

// Only IDs that clash are changed. If the map holds 1 to 3 and next starts at 4, pasted hot spots
// with IDs 2 and 9 end up as 4 and 9. Text that cannot be read is refused before the map or the
// undo stack is touched.
bool TEditorWindow::Paste()
{
    THotSpots* spots = FCanvas->Control() ? FCanvas->Control()->HotSpots() : nullptr;
    if (!spots) return false;
    std::vector<std::unique_ptr<THotSpot>> copies;
    try {
        copies = ReadHotSpotsText(QGuiApplication::clipboard()->text());
    } catch (const std::invalid_argument& e) {
        Notice(tr("The clipboard holds no hot spots (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }
    // A pasted hot spot keeps its ID unless the map already has it (a paste into the same map).
    std::unordered_set<int> used;
    for (int i = 0; i < spots->Count(); ++i) used.insert(spots->Items(i)->ID());
    int next = NextFreeID(*spots);
    for (const auto& copy : copies) {
        if (used.count(copy->ID())) {
            copy->SetID(next);
            next = IDAfter(next);
        }
        // Recording each pasted ID also catches duplicates within the clipboard text: the second
        // hot spot with the same ID is renumbered.
        used.insert(copy->ID());
        // Keeps next beyond an ID that was kept as pasted, so a later renumbered copy cannot be
        // given the same one.
        next = std::max(next, IDAfter(copy->ID()));
    }
    InsertCopies(std::move(copies), tr("Paste"));
    return true;
}

void TEditorWindow::DuplicateSelection()
{
    THotSpots* spots = FCanvas->Control() ? FCanvas->Control()->HotSpots() : nullptr;
    if (!spots || FCanvas->Selection().empty()) return;
    std::vector<std::unique_ptr<THotSpot>> copies;
    int next = NextFreeID(*spots);
    for (int index : FCanvas->Selection()) {
        auto copy = CopyHotSpot(*spots->Items(index));
        // The originals are the selected ones here; InsertCopies selects the copies once they are
        // in the list.
        copy->SetSelected(false);
        copy->SetX(copy->X() + DuplicateOffset);
        copy->SetY(copy->Y() + DuplicateOffset);
        copy->SetID(next);
        next = IDAfter(next);
        copies.push_back(std::move(copy));
    }
    InsertCopies(std::move(copies), tr("Duplicate"));
}

// The caller must have checked that there is a map, since Control() is dereferenced unchecked.
// Copies go in at the end, so existing indexes stay valid: two copies added to five hot spots get
// indexes 5 and 6.
void TEditorWindow::InsertCopies(std::vector<std::unique_ptr<THotSpot>> Copies, const QString& Text)
{
    THotSpots& spots = *FCanvas->Control()->HotSpots();
    // Counted now because Copies is moved into the command on the next line.
    const int count = static_cast<int>(Copies.size());
    auto command = std::make_unique<TInsertHotSpotsCommand>(spots, spots.Count(), std::move(Copies), Text);
    // Read before the push, after which the command belongs to the undo stack.
    const std::vector<int> added = command->Indexes();
    FStack.push(command.release());
    Select(added);
    Notice(tr("%1: %n hot spot(s)", nullptr, count).arg(Text));
}

void TEditorWindow::SelectAll() { FCanvas->SelectAll(); }

void TEditorWindow::Select(const std::vector<int>& Indexes) { FCanvas->SetSelection(Indexes); }

// Make builds the command without pushing it. A command that cannot be carried out throws
// std::invalid_argument while it is built, so a refusal leaves stack and selection alone and its
// text goes to the status line. Other exceptions pass through to the caller.
void TEditorWindow::PushOrSay(const std::function<TSelectingEdit()>& Make)
{
    if (!FCanvas->Control()) return;
    TSelectingEdit edit;
    try {
        edit = Make();
    } catch (const std::invalid_argument& e) {
        Notice(QString::fromUtf8(e.what()));
        return;
    }
    FStack.push(edit.Command.release());
    Select(edit.Selection);
}

void TEditorWindow::JoinSelection()
{
    PushOrSay([this] {
        auto command = std::make_unique<TJoinHotSpotsCommand>(*FCanvas->Control()->HotSpots(), FCanvas->Selection());
        // Taken before the command is moved into the result, as it is the selection to show after
        // the push.
        const int joined = command->Joined();
        return TSelectingEdit{std::move(command), {joined}};
    });
}

void TEditorWindow::SplitSelection()
{
    PushOrSay([this] {
        // Thrown rather than shown here, so that PushOrSay reports it like a refusal from the
        // command itself.
        if (FCanvas->Selection().size() != 1) throw std::invalid_argument("Select one hot spot to split");
        auto command = std::make_unique<TSplitHotSpotCommand>(*FCanvas->Control()->HotSpots(), FCanvas->Selection().front());
        const std::vector<int> parts = command->Parts();
        return TSelectingEdit{std::move(command), parts};
    });
}

void TEditorWindow::CutOutSelection()
{
    PushOrSay([this] {
        auto command = std::make_unique<TCutHoleCommand>(*FCanvas->Control()->HotSpots(), FCanvas->Selection());
        const int outer = command->Outer();
        return TSelectingEdit{std::move(command), {outer}};
    });
}
