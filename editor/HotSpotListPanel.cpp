/*
 * Shows the hot spots as numbered rows and lets two buttons move one of them through the undo
 * stack. Row numbers are hot-spot indexes, so Refresh rebuilds the texts whenever the stack's
 * index changes. FSyncing is set while code changes the rows or their selection, which keeps those
 * changes from being reported as the user's.
 */
#include "HotSpotListPanel.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

THotSpotListPanel::THotSpotListPanel(QUndoStack& Stack, QWidget* Parent)
    : QWidget(Parent), FStack(Stack), FList(new QListWidget(this))
{
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* up = new QPushButton(tr("Raise"), this);
    auto* down = new QPushButton(tr("Lower"), this);
    up->setToolTip(tr("Earlier in the list: under the others, earlier in keyboard order"));
    down->setToolTip(tr("Later in the list: over the others, later in keyboard order"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FList);
    layout->addLayout(buttons);
    connect(up, &QPushButton::clicked, this, [this] { GuardEntryPoint([&] { MoveSelected(-1); }); });
    connect(down, &QPushButton::clicked, this, [this] { GuardEntryPoint([&] { MoveSelected(1); }); });
    connect(FList, &QListWidget::itemSelectionChanged, this, [this] {
        if (FSyncing) return;
        std::vector<int> indexes;
        // The rows may come in any order; the canvas sorts them when it takes the selection.
        for (const QModelIndex& index : FList->selectionModel()->selectedRows()) indexes.push_back(index.row());
        emit selectionChanged(indexes);
    });
    connect(&FStack, &QUndoStack::indexChanged, this, &THotSpotListPanel::Refresh);
}

void THotSpotListPanel::SetTarget(THotSpots* Spots)
{
    FSpots = Spots;
    Refresh();
}

// Adds or removes rows at the end and rewrites the texts, so the remaining rows keep their
// selection by position.
void THotSpotListPanel::Refresh()
{
    FSyncing = true;
    const int count = FSpots ? FSpots->Count() : 0;
    while (FList->count() > count) delete FList->takeItem(FList->count() - 1);
    while (FList->count() < count) FList->addItem(QString());
    for (int i = 0; i < count; ++i) {
        const THotSpot* spot = FSpots->Items(i);
        // Maps often leave Name empty and say what a hot spot is in its hint.
        const QString name = !spot->Name().isEmpty() ? spot->Name()
                             : !spot->Hint().isEmpty() ? tr("(%1)").arg(spot->Hint()) : tr("(unnamed)");
        FList->item(i)->setText(tr("%1  %2").arg(i).arg(name));
    }
    FSyncing = false;
}

void THotSpotListPanel::SetSelection(const std::vector<int>& Indexes)
{
    FSyncing = true;
    FList->clearSelection();
    for (int index : Indexes)
        if (index >= 0 && index < FList->count()) FList->item(index)->setSelected(true);
    // The canvas passes sorted indexes, so this brings the topmost selected row into view.
    if (!Indexes.empty() && Indexes.front() < FList->count()) FList->scrollToItem(FList->item(Indexes.front()));
    FSyncing = false;
}

void THotSpotListPanel::MoveSelected(int Step)
{
    const QList<QListWidgetItem*> selected = FList->selectedItems();
    if (!FSpots || selected.size() != 1) return;
    const int from = FList->row(selected.front()), to = from + Step;
    // Raising the first hot spot or lowering the last does nothing and leaves no undo step.
    if (to < 0 || to >= FSpots->Count()) return;
    FStack.push(new TReorderHotSpotCommand(*FSpots, from, to));
    // Pushing has already run the move, but the highlight stayed on the old row. Raising row 3
    // gives to = 2, and this makes the selection follow the hot spot there.
    emit selectionChanged({to});
}
