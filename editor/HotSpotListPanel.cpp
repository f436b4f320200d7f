/*
 * Shows the hot spots as a filterable list and turns buttons and drags into undoable reorder
 * commands. Indexes passed in and out are always those of the whole list, even while the view
 * shows the filtered model. A change made by the user reaches EmitSelection, which stores it in
 * FSelection and emits selectionChanged; changes made by the code set FSyncing so that they are
 * not echoed. Moves push a command and then emit the new indexes, so that the selection can follow
 * the moved hot spots.
 */
#include "HotSpotListPanel.h"

#include "HotSpotListModel.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QUndoStack>
#include <QVBoxLayout>

THotSpotListPanel::THotSpotListPanel(QUndoStack& Stack, QWidget* Parent)
    : QWidget(Parent), FStack(Stack), FModel(new THotSpotListModel(this)),
      FFiltered(new QSortFilterProxyModel(this)), FView(new QListView(this)), FFilter(new QLineEdit(this))
{
    FFiltered->setSourceModel(FModel);
    FFiltered->setFilterRole(THotSpotListModel::FilterRole);
    FFiltered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    FFilter->setPlaceholderText(tr("Filter by name or hint"));
    FFilter->setClearButtonEnabled(true);
    FView->setModel(FModel);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row for all, which matters for maps with many hot spots.
    FView->setUniformItemSizes(true);
    FView->setDragDropMode(QAbstractItemView::DragDrop);
    FView->setDefaultDropAction(Qt::MoveAction);
    FView->setDropIndicatorShown(true);
    // A drop between rows is shown as an insertion, not as overwriting the row it lands on.
    FView->setDragDropOverwriteMode(false);

    auto* up = new QPushButton(tr("Raise"), this);
    auto* down = new QPushButton(tr("Lower"), this);
    auto* back = new QPushButton(tr("Send to back"), this);
    auto* front = new QPushButton(tr("Bring to front"), this);
    up->setToolTip(tr("One place earlier in the list: under the others, earlier in keyboard order"));
    down->setToolTip(tr("One place later in the list: over the others, later in keyboard order"));
    back->setToolTip(tr("To the start of the list: under all others"));
    front->setToolTip(tr("To the end of the list: over all others"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(up, 0, 0);
    buttons->addWidget(down, 0, 1);
    buttons->addWidget(back, 1, 0);
    buttons->addWidget(front, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FFilter);
    layout->addWidget(FView);
    layout->addLayout(buttons);

    // Run is captured by value because the handler outlives this call. GuardEntryPoint is there
    // since exceptions must not pass through Qt's signal code.
    const auto guarded = [](std::function<void()> Run) { return [Run] { GuardEntryPoint(Run); }; };
    connect(up, &QPushButton::clicked, this, guarded([this] { MoveSelected(-1); }));
    connect(down, &QPushButton::clicked, this, guarded([this] { MoveSelected(1); }));
    connect(back, &QPushButton::clicked, this, guarded([this] { MoveSelectedToEnd(false); }));
    connect(front, &QPushButton::clicked, this, guarded([this] { MoveSelectedToEnd(true); }));
    connect(FFilter, &QLineEdit::textChanged, this, [this](const QString& Text) { ApplyFilter(Text); });
    connect(FModel, &THotSpotListModel::moveRequested, this,
            [this](const std::vector<int>& Rows, int To) { GuardEntryPoint([&] { MoveRows(Rows, To); }); });
    // The selection model exists only since setModel above, so this connection cannot be made
    // earlier.
    connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &THotSpotListPanel::EmitSelection);
}

void THotSpotListPanel::SetTarget(THotSpots* Spots)
{
    FSpots = Spots;
    FSyncing = true;
    FModel->SetTarget(Spots);
    FSyncing = false;
}

// A reset clears the view's selection but not FSelection; SetSelection puts a selection back into
// the view.
void THotSpotListPanel::Refresh()
{
    FSyncing = true;
    FModel->Reset();
    FSyncing = false;
}

// The selection is restored from FSelection, not from the view, which loses the rows a filter
// hides. Hidden hot spots therefore stay remembered and show as selected again when the filter is
// cleared, unless the user has selected something else meanwhile.
void THotSpotListPanel::ApplyFilter(const QString& Text)
{
    const std::vector<int> selected = FSelection;
    FSyncing = true;
    FFiltered->setFilterFixedString(Text);
    // Unfiltered, the view shows the model itself: a selection of every row is one range
    // rather than a row at a time through the filter.
    QAbstractItemModel* shown = Text.isEmpty() ? static_cast<QAbstractItemModel*>(FModel) : FFiltered;
    if (FView->model() != shown) {
        FView->setModel(shown);
        // setModel gives the view a new selection model, so the signal has to be connected again
        // after each swap.
        connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &THotSpotListPanel::EmitSelection);
    }
    FSyncing = false;
    SetSelection(selected);
}

// Consecutive indexes are joined into ranges, which keeps selecting everything cheap: 2, 3, 4, 7
// become 2 to 4 and 7 to 7. A run that reaches outside the list is skipped whole, which guards
// against indexes from before a deletion.
void THotSpotListPanel::SetSelection(const std::vector<int>& Indexes)
{
    FSelection = Indexes;
    QItemSelection selection;
    const int count = FModel->rowCount();
    for (std::size_t i = 0; i < Indexes.size();) {
        std::size_t last = i;
        while (last + 1 < Indexes.size() && Indexes[last + 1] == Indexes[last] + 1) ++last;
        if (Indexes[i] >= 0 && Indexes[last] < count)
            selection.select(FModel->index(Indexes[i]), FModel->index(Indexes[last]));
        i = last + 1;
    }
    // Ranges were built on the full model; mapping them drops the rows that the filter hides.
    if (FView->model() == FFiltered) selection = FFiltered->mapSelectionFromSource(selection);
    FSyncing = true;
    FView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty()) FView->scrollTo(selection.first().topLeft());
    FSyncing = false;
}

// Reads what is selected in the view, as sorted list indexes without duplicates. Ranges come in
// the order they were selected, while the callers rely on front() and back() being the lowest and
// highest.
std::vector<int> THotSpotListPanel::Selection() const
{
    std::vector<int> indexes;
    const bool filtered = FView->model() == FFiltered;
    for (const QItemSelectionRange& range : FView->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            indexes.push_back(filtered ? FFiltered->mapToSource(FFiltered->index(row, 0)).row() : row);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

void THotSpotListPanel::EmitSelection()
{
    if (FSyncing) return;
    FSelection = Selection();
    emit selectionChanged(FSelection);
}

// Steps count places in the whole list, not among the filtered rows. A single hot spot at either
// end stays where it is.
void THotSpotListPanel::MoveSelected(int Step)
{
    const std::vector<int> selected = Selection();
    if (!FSpots || selected.empty()) return;
    if (selected.size() > 1) {
        // Several: together, one place before the first or after the last.
        MoveRows(selected, Step < 0 ? std::max(0, selected.front() - 1)
                                    : std::min(FSpots->Count(), selected.back() + 2));
        return;
    }
    const int from = selected.front(), to = from + Step;
    if (to < 0 || to >= FSpots->Count()) return;
    FStack.push(new TReorderHotSpotCommand(*FSpots, from, to));
    // The push comes first, so that receivers find the hot spot at its new index.
    emit selectionChanged({to});
}

void THotSpotListPanel::MoveSelectedToEnd(bool ToFront)
{
    if (!FSpots) return;
    MoveRows(Selection(), ToFront ? FSpots->Count() : 0);
}

// Rows may come in any order, from a drag as well as from the buttons; To is a position before the
// move, with the row count meaning the end.
void THotSpotListPanel::MoveRows(const std::vector<int>& Rows, int To)
{
    if (!FSpots || Rows.empty()) return;
    auto command = std::make_unique<TMoveHotSpotsCommand>(*FSpots, Rows, To);
    const std::vector<int> moved = command->Moved();
    std::vector<int> sorted = Rows;
    std::sort(sorted.begin(), sorted.end());
    // Rows 2 and 3 dropped before row 4 would stay at 2 and 3. Returning here deletes the command
    // unpushed, so no empty step lands on the undo stack.
    if (moved == sorted) return;  // dropped where they stand
    FStack.push(command.release());
    emit selectionChanged(moved);
}
