#pragma once
// THotSpotListPanel: the map's hot spots in list order, reordered with its two buttons.
#include <QWidget>
#include <vector>

class QListWidget;
class QUndoStack;
class THotSpots;

/** The hot spots by name in list order (the order decides overlaps and keyboard order); its
    selection follows the canvas's and leads it. Raise and lower are commands on the stack. */
class THotSpotListPanel : public QWidget {
    Q_OBJECT
public:
    explicit THotSpotListPanel(QUndoStack& Stack, QWidget* Parent = nullptr);

    void SetTarget(THotSpots* Spots);
    void SetSelection(const std::vector<int>& Indexes);
    /** Moves the single selected hot spot one place towards the end (Step 1) or the start (-1). */
    void MoveSelected(int Step);
    QListWidget* List() const { return FList; }

signals:
    void selectionChanged(const std::vector<int>& Indexes);

private:
    void Refresh();

    QUndoStack& FStack;
    THotSpots* FSpots = nullptr;
    QListWidget* FList;
    bool FSyncing = false;
};
