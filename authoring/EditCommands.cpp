/*
 * Undoable edits of a hot spot list: adding, inserting, removing, reshaping, reordering and
 * setting properties. The commands address hot spots by index, so an undo or redo is right only
 * when the list is in the state the command left or found, as running them in stack order ensures.
 * Removing and moving a group carry the same objects out and back, while inserting and moving a
 * single one build new objects from copies. Changes to the list's make-up that take several steps
 * are bracketed by BeginUpdate and EndUpdate.
 */
#include "EditCommands.h"

#include "NextFreeID.h"

#include <vistrel/graphics/Picture.h>

#include <QMetaProperty>
#include <algorithm>
#include <stdexcept>

// The copy is made with no collection, so it belongs to no list and the caller owns it.
std::unique_ptr<THotSpot> CopyHotSpot(const THotSpot& Spot)
{
    auto copy = std::make_unique<THotSpot>(nullptr);
    RestoreHotSpot(*copy, Spot);
    return copy;
}

void RestoreHotSpot(THotSpot& Target, const THotSpot& Source)
{
    // Assign leaves the two press flags out: they are state, but form data stores them.
    Target.Assign(&Source);
    Target.SetDown(Source.Down());
    Target.SetShowClick(Source.ShowClick());
}

namespace {
// Takes the hot spots at Ascending out of Spots, the last first, whole: nothing is copied.
std::vector<std::unique_ptr<THotSpot>> TakeOut(THotSpots& Spots, const std::vector<int>& Ascending)
{
    std::vector<std::unique_ptr<THotSpot>> taken(Ascending.size());
    // Going from the highest index down keeps the lower ones valid. For {1, 3}, the spot at 3
    // leaves first, then the one at 1, yet taken still follows the order of Ascending.
    for (std::size_t i = Ascending.size(); i-- > 0;) {
        THotSpot* spot = Spots.Items(Ascending[i]);
        // The spot leaves its list before the unique_ptr takes it, so it does not have two owners.
        spot->SetCollection(nullptr);
        taken[i].reset(spot);
    }
    return taken;
}

// Puts the very hot spots Taken back in at Ascending, the first first (each index counts those
// before it); Taken is left empty.
void PutBack(THotSpots& Spots, const std::vector<int>& Ascending, std::vector<std::unique_ptr<THotSpot>>& Taken)
{
    // Ownership passes to the list. After {1, 3} were taken from five, three remain; inserting at
    // 1 and then at 3 restores the old order.
    for (std::size_t i = 0; i < Ascending.size(); ++i) Spots.InsertExisting(Taken[i].release(), Ascending[i]);
    Taken.clear();
}

// Puts copies of Spots in at Ascending, the first first, so each index counts those before it.
void PutIn(THotSpots& Spots, const std::vector<int>& Ascending, const std::vector<std::unique_ptr<THotSpot>>& Copies)
{
    // Insert makes a new hot spot which is then filled from the copy; the copies stay with the
    // caller, so this can be repeated.
    for (std::size_t i = 0; i < Ascending.size(); ++i)
        RestoreHotSpot(*static_cast<THotSpot*>(Spots.Insert(Ascending[i])), *Copies[i]);
}

// Moves the hot spot at From to To as one change of the list.
void Relocate(THotSpots& Spots, int From, int To)
{
    if (From == To) return;
    // Copied first because the original is deleted. To is an index in the list after that
    // deletion: moving 1 to 3 in A B C D gives A C D B, and moving 3 to 1 brings back A B C D.
    const std::unique_ptr<THotSpot> moving = CopyHotSpot(*Spots.Items(From));
    Spots.BeginUpdate();
    Spots.Delete(From);
    RestoreHotSpot(*static_cast<THotSpot*>(Spots.Insert(To)), *moving);
    Spots.EndUpdate();
}

QMetaProperty WritableProperty(const THotSpot& Spot, const QByteArray& Name)
{
    const QMetaObject* meta = Spot.MetaObject();
    const int index = meta->indexOfProperty(Name.constData());
    if (index < 0 || !meta->property(index).isWritable())
        throw std::invalid_argument("A hot spot has no writable property " + Name.toStdString());
    return meta->property(index);
}
}  // namespace

// --- adding ----------------------------------------------------------------------------------

TAddHotSpotCommand::TAddHotSpotCommand(THotSpots& Spots, const THotSpotOutline& Outline,
                                       const QString& Text)
    : QUndoCommand(Text), FSpots(Spots), FOutline(Outline), FID(NextFreeID(Spots))
{
}

void TAddHotSpotCommand::redo()
{
    FSpots.BeginUpdate();
    THotSpot* spot = FSpots.Add();
    FOutline.ApplyTo(*spot);
    // The ID was chosen once in the constructor, so a repeated redo gives the hot spot the same ID
    // and later commands or references still match.
    spot->SetID(FID);
    spot->SetClipped(FOutline.Type != stRectangle);
    FSpots.EndUpdate();
    FIndex = FSpots.Count() - 1;
}

void TAddHotSpotCommand::undo()
{
    FSpots.Delete(FIndex);
}

// --- inserting copies ------------------------------------------------------------------------

TInsertHotSpotsCommand::TInsertHotSpotsCommand(THotSpots& Spots, int At,
                                               std::vector<std::unique_ptr<THotSpot>> Copies,
                                               const QString& Text, QUndoCommand* Parent)
    : QUndoCommand(Text, Parent), FSpots(Spots), FAt(At), FCopies(std::move(Copies))
{
    // An index equal to the count is allowed and appends.
    if (FAt < 0 || FAt > FSpots.Count()) throw std::invalid_argument("Insertion point out of the list");
}

TInsertHotSpotsCommand::~TInsertHotSpotsCommand() = default;

void TInsertHotSpotsCommand::redo()
{
    FSpots.BeginUpdate();
    PutIn(FSpots, Indexes(), FCopies);
    FSpots.EndUpdate();
}

void TInsertHotSpotsCommand::undo()
{
    FSpots.BeginUpdate();
    // The returned hot spots are dropped and so destroyed; a later redo builds new ones from
    // FCopies.
    TakeOut(FSpots, Indexes());
    FSpots.EndUpdate();
}

// The copies form one unbroken run: with FAt 2 and three copies, the indexes are 2, 3 and 4.
std::vector<int> TInsertHotSpotsCommand::Indexes() const
{
    std::vector<int> indexes(FCopies.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = FAt + static_cast<int>(i);
    return indexes;
}

// --- removing --------------------------------------------------------------------------------

TRemoveHotSpotsCommand::TRemoveHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes,
                                               QUndoCommand* Parent)
    : QUndoCommand(Indexes.size() == 1 ? QStringLiteral("Delete hot spot")
                                       : QStringLiteral("Delete %1 hot spots").arg(Indexes.size()),
                   Parent),
      FSpots(Spots), FIndexes(std::move(Indexes))
{
    // TakeOut needs ascending indexes without repeats. With {2, 2} it would take the spot at 2 and
    // then the one that moved into its place.
    std::sort(FIndexes.begin(), FIndexes.end());
    FIndexes.erase(std::unique(FIndexes.begin(), FIndexes.end()), FIndexes.end());
}

TRemoveHotSpotsCommand::~TRemoveHotSpotsCommand() = default;

void TRemoveHotSpotsCommand::redo()
{
    FSpots.BeginUpdate();
    // While the removal stands, the command owns the hot spots; undo hands the same objects back
    // and leaves FRemoved empty for the next redo.
    FRemoved = TakeOut(FSpots, FIndexes);
    FSpots.EndUpdate();
}

void TRemoveHotSpotsCommand::undo()
{
    FSpots.BeginUpdate();
    PutBack(FSpots, FIndexes, FRemoved);
    FSpots.EndUpdate();
}

// --- outline ---------------------------------------------------------------------------------

TChangeOutlineCommand::TChangeOutlineCommand(THotSpots& Spots, int Index, THotSpotOutline Before,
                                             THotSpotOutline After, const QString& Text,
                                             QUndoCommand* Parent)
    : QUndoCommand(Text, Parent), FSpots(Spots), FIndex(Index), FBefore(std::move(Before)),
      FAfter(std::move(After))
{
}

// The hot spot is looked up by index each time, since undoing other commands may have replaced the
// object there.
void TChangeOutlineCommand::redo() { FAfter.ApplyTo(*FSpots.Items(FIndex)); }

void TChangeOutlineCommand::undo() { FBefore.ApplyTo(*FSpots.Items(FIndex)); }

// --- order -----------------------------------------------------------------------------------

TReorderHotSpotCommand::TReorderHotSpotCommand(THotSpots& Spots, int From, int To)
    : QUndoCommand(QStringLiteral("Reorder hot spots")), FSpots(Spots), FFrom(From), FTo(To)
{
}

void TReorderHotSpotCommand::redo() { Relocate(FSpots, FFrom, FTo); }

// Swapping the two indexes is an exact reverse, because both count the list without the moving hot
// spot.
void TReorderHotSpotCommand::undo() { Relocate(FSpots, FTo, FFrom); }

TMoveHotSpotsCommand::TMoveHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes, int To)
    : QUndoCommand(QStringLiteral("Reorder hot spots")), FSpots(Spots), FIndexes(std::move(Indexes))
{
    std::sort(FIndexes.begin(), FIndexes.end());
    FIndexes.erase(std::unique(FIndexes.begin(), FIndexes.end()), FIndexes.end());
    // To is a gap between hot spots, so it may equal the count, while each index must name an
    // existing one.
    if (To < 0 || To > FSpots.Count() || (!FIndexes.empty() && (FIndexes.front() < 0 || FIndexes.back() >= FSpots.Count())))
        throw std::invalid_argument("No hot spot at that place in the list");
    const auto before = std::lower_bound(FIndexes.begin(), FIndexes.end(), To);
    // To counts the list before anything is taken out, so the moved spots ahead of it are
    // subtracted. Moving {1, 4} to 3 in A B C D E F gives FAt 2: without B and E the list is A C D
    // F, and the result A C B E D F.
    FAt = To - static_cast<int>(before - FIndexes.begin());
}

TMoveHotSpotsCommand::~TMoveHotSpotsCommand() = default;

void TMoveHotSpotsCommand::redo()
{
    FSpots.BeginUpdate();
    auto taken = TakeOut(FSpots, FIndexes);
    // The spots land side by side in their former relative order, even if they were scattered
    // before.
    PutBack(FSpots, Moved(), taken);
    FSpots.EndUpdate();
}

void TMoveHotSpotsCommand::undo()
{
    FSpots.BeginUpdate();
    // The block is taken from where redo put it, and each spot returns to its own old index.
    auto taken = TakeOut(FSpots, Moved());
    PutBack(FSpots, FIndexes, taken);
    FSpots.EndUpdate();
}

std::vector<int> TMoveHotSpotsCommand::Moved() const
{
    std::vector<int> moved(FIndexes.size());
    for (std::size_t i = 0; i < moved.size(); ++i) moved[i] = FAt + static_cast<int>(i);
    return moved;
}

// --- properties ------------------------------------------------------------------------------

TSetPropertyCommand::TSetPropertyCommand(THotSpots& Spots, std::vector<int> Indexes,
                                         const QByteArray& Property, const QVariant& Value,
                                         QUndoCommand* Parent)
    : QUndoCommand(QStringLiteral("Set %1").arg(QString::fromLatin1(Property)), Parent), FSpots(Spots),
      FIndexes(std::move(Indexes)), FProperty(Property)
{
    for (int index : FIndexes) {
        THotSpot* spot = FSpots.Items(index);
        const QMetaProperty property = WritableProperty(*spot, FProperty);
        // Each old value is read before anything is written, so an index given twice records the
        // same value twice and undo still restores it.
        FOld.push_back(FValues.Keep(property.readOnGadget(spot->MetaInstance())));
        // The value is converted once, by the first hot spot's property, and shared by all. With
        // no indexes nothing is looked up or converted, and redo and undo do nothing.
        if (!FNew.isValid()) FNew = FValues.Converted(property, Value);
    }
}

TSetPropertyCommand::~TSetPropertyCommand() = default;

void TSetPropertyCommand::Write(int Index, const QVariant& Value)
{
    THotSpot* spot = FSpots.Items(Index);
    WritableProperty(*spot, FProperty).writeOnGadget(spot->MetaInstance(), Value);
}

void TSetPropertyCommand::redo()
{
    for (int index : FIndexes) Write(index, FNew);
}

void TSetPropertyCommand::undo()
{
    // FOld runs parallel to FIndexes, so each hot spot gets back its own value even where they
    // differed.
    for (std::size_t i = 0; i < FIndexes.size(); ++i) Write(FIndexes[i], FOld[i]);
}
