#pragma once
// THotSpotListModel: a map's hot spots as the rows of a list, dragged to reorder.
#include <QAbstractListModel>
#include <vector>

class THotSpots;

/** One row per hot spot in list order, showing its index and name (or hint). Rows are built on
    demand, so a map of any size lists at once. A drop of its own rows asks for a move (the
    model itself changes nothing: the move is a command). */
class THotSpotListModel : public QAbstractListModel {
    Q_OBJECT
public:
    /** Name and hint of a row, for the filter box. */
    static constexpr int FilterRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void SetTarget(THotSpots* Spots);
    /** The hot spots have changed in any way: every row is read again. */
    void Reset();

    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& Indexes) const override;
    bool canDropMimeData(const QMimeData* Data, Qt::DropAction Action, int Row, int Column,
                         const QModelIndex& Parent) const override;
    bool dropMimeData(const QMimeData* Data, Qt::DropAction Action, int Row, int Column,
                      const QModelIndex& Parent) override;

signals:
    /** Rows were dropped to stand before row To (the row count: at the end). */
    void moveRequested(const std::vector<int>& Rows, int To);

private:
    THotSpots* FSpots = nullptr;
};
