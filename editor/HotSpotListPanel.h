#pragma once
// THotSpotListPanel: the map's hot spots in list order, filtered by a text and reordered by
// dragging or with its buttons.
#include <QWidget>
#include <vector>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QUndoStack;
class THotSpotListModel;
class THotSpots;

/** The hot spots by name in list order (the order decides overlaps and keyboard order); its
    selection follows the canvas's and leads it. The filter box shows only the hot spots whose
    name or hint contains its text. Every reorder (a drop, the buttons) is one command on the
    stack, and the moved hot spots stay selected. */
class THotSpotListPanel : public QWidget {
    Q_OBJECT
public:
    explicit THotSpotListPanel(QUndoStack& Stack, QWidget* Parent = nullptr);

    void SetTarget(THotSpots* Spots);
    /** The hot spots have changed: the rows are read again (the selection is cleared). */
    void Refresh();
    /** Selects the hot spots at Indexes (ascending) in one go. */
    void SetSelection(const std::vector<int>& Indexes);
    /** The indexes of the selected hot spots, ascending. */
    std::vector<int> Selection() const;
    /** Moves the selected hot spot one place towards the end (Step 1) or the start (-1);
        several selected ones move together, one place before the first or after the last. */
    void MoveSelected(int Step);
    /** Moves the selected hot spots to the end of the list (over all others: ToFront) or to
        its start (under all others). */
    void MoveSelectedToEnd(bool ToFront);
    /** Moves the hot spots at Rows to stand before To, as a drop does. */
    void MoveRows(const std::vector<int>& Rows, int To);

    QListView* List() const { return FView; }
    QLineEdit* Filter() const { return FFilter; }
    THotSpotListModel* Model() const { return FModel; }

signals:
    void selectionChanged(const std::vector<int>& Indexes);

private:
    void ApplyFilter(const QString& Text);
    void EmitSelection();

    QUndoStack& FStack;
    THotSpots* FSpots = nullptr;
    THotSpotListModel* FModel;
    QSortFilterProxyModel* FFiltered;
    QListView* FView;
    QLineEdit* FFilter;
    std::vector<int> FSelection;  // the map's, also where the filter hides it
    bool FSyncing = false;
};
