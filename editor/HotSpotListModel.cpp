/*
 * Presents a THotSpots list to Qt views as flat rows, reading each row from the list when a view
 * asks, so nothing is cached. The list is only pointed to: whoever changes it must call Reset, and
 * SetTarget must be given another list or null before it goes. A drag packs row numbers into a
 * private format, and a drop unpacks and checks them, then emits moveRequested instead of changing
 * the list.
 */
#include "HotSpotListModel.h"

#include <vistrel/control/HotSpots.h>

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {
const QString RowsType = QStringLiteral("application/x-vistrel-hot-spot-rows");
}

void THotSpotListModel::SetTarget(THotSpots* Spots)
{
    beginResetModel();
    FSpots = Spots;
    endResetModel();
}

void THotSpotListModel::Reset()
{
    beginResetModel();
    endResetModel();
}

int THotSpotListModel::rowCount(const QModelIndex& Parent) const
{
    // Rows have no children, so a valid parent gets 0; otherwise a view could take each row for a
    // branch.
    return Parent.isValid() || !FSpots ? 0 : FSpots->Count();
}

QVariant THotSpotListModel::data(const QModelIndex& Index, int Role) const
{
    if (!FSpots || !Index.isValid() || Index.row() >= FSpots->Count()) return {};
    const THotSpot* spot = FSpots->Items(Index.row());
    // The line break keeps a filter text from matching across the two: with name "ab" and hint
    // "cd", "bc" finds nothing.
    if (Role == FilterRole) return spot->Name() + QLatin1Char('\n') + spot->Hint();
    if (Role != Qt::DisplayRole) return {};
    // Maps often leave Name empty and say what a hot spot is in its hint.
    const QString name = !spot->Name().isEmpty() ? spot->Name()
                         : !spot->Hint().isEmpty() ? tr("(%1)").arg(spot->Hint()) : tr("(unnamed)");
    // The name goes in last, so a "%1" inside it is shown as it is and not taken for a
    // placeholder.
    return tr("%1  %2").arg(Index.row()).arg(name);
}

Qt::ItemFlags THotSpotListModel::flags(const QModelIndex& Index) const
{
    // The invalid index gets the drop flag too, since it stands for the space between and below
    // the rows.
    const Qt::ItemFlags flags = QAbstractListModel::flags(Index) | Qt::ItemIsDropEnabled;
    return Index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList THotSpotListModel::mimeTypes() const { return {RowsType}; }

QMimeData* THotSpotListModel::mimeData(const QModelIndexList& Indexes) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QModelIndex& index : Indexes)
        if (index.isValid()) out << qint32(index.row());
    auto* data = new QMimeData;
    data->setData(RowsType, bytes);
    return data;
}

bool THotSpotListModel::canDropMimeData(const QMimeData* Data, Qt::DropAction Action, int, int,
                                        const QModelIndex&) const
{
    return FSpots && Action == Qt::MoveAction && Data && Data->hasFormat(RowsType);
}

bool THotSpotListModel::dropMimeData(const QMimeData* Data, Qt::DropAction Action, int Row, int Column,
                                     const QModelIndex& Parent)
{
    if (!canDropMimeData(Data, Action, Row, Column, Parent)) return false;
    // On a row: before it; between rows: at Row; below the last: at the end.
    const int to = Row >= 0 ? Row : Parent.isValid() ? Parent.row() : FSpots->Count();
    QDataStream in(Data->data(RowsType));
    std::vector<int> rows;
    while (!in.atEnd()) {
        qint32 row = -1;
        in >> row;
        // One bad or cut-off number refuses the whole drop, so the receiver never gets a row
        // outside the list.
        if (in.status() != QDataStream::Ok || row < 0 || row >= FSpots->Count()) return false;
        rows.push_back(row);
    }
    if (rows.empty() || to > FSpots->Count()) return false;
    emit moveRequested(rows, to);
    // The rows are moved by the command; the view must not remove the dragged ones itself.
    return false;
}
