#pragma once
// The undoable edits of a hot-spot map. Each command changes the hot spots only through their
// own writers and finds them by index, which the undo stack's linear history keeps valid: when
// a command is undone or redone, the list is as it left it or found it.
#include "HotSpotOutline.h"
#include "PropertyValues.h"
#include <vistrel/control/HotSpots.h>

#include <QByteArray>
#include <QUndoCommand>
#include <QVariant>
#include <memory>
#include <vector>

/** Adds one hot spot with the given outline at the end of the list (a drawn shape or a trace).
    It gets the next free ID, and a polygon or ellipse is Clipped, so its looks follow the
    outline rather than its box. */
class TAddHotSpotCommand : public QUndoCommand {
public:
    TAddHotSpotCommand(THotSpots& Spots, const THotSpotOutline& Outline, const QString& Text);
    void redo() override;
    void undo() override;
    /** Where the hot spot is in the list once added. */
    int Index() const { return FIndex; }

private:
    THotSpots& FSpots;
    THotSpotOutline FOutline;
    int FIndex = -1;
    int FID = 0;
};

/** Inserts copies of the given hot spots (every property and outline) at At, in their order:
    a paste, a duplicate. */
class TInsertHotSpotsCommand : public QUndoCommand {
public:
    TInsertHotSpotsCommand(THotSpots& Spots, int At, std::vector<std::unique_ptr<THotSpot>> Copies,
                           const QString& Text, QUndoCommand* Parent = nullptr);
    ~TInsertHotSpotsCommand() override;
    void redo() override;
    void undo() override;
    /** The indexes the copies take, ascending. */
    std::vector<int> Indexes() const;

private:
    THotSpots& FSpots;
    int FAt;
    std::vector<std::unique_ptr<THotSpot>> FCopies;
};

/** Removes the hot spots at the given indexes; undo puts back each with all its properties. */
class TRemoveHotSpotsCommand : public QUndoCommand {
public:
    TRemoveHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes, QUndoCommand* Parent = nullptr);
    ~TRemoveHotSpotsCommand() override;
    void redo() override;
    void undo() override;

private:
    THotSpots& FSpots;
    std::vector<int> FIndexes;  // ascending
    std::vector<std::unique_ptr<THotSpot>> FRemoved;  // taken out, in FIndexes' order
};

/** Changes one hot spot's outline (a move, resize or turn) from Before to After. */
class TChangeOutlineCommand : public QUndoCommand {
public:
    TChangeOutlineCommand(THotSpots& Spots, int Index, THotSpotOutline Before,
                          THotSpotOutline After, const QString& Text, QUndoCommand* Parent = nullptr);
    void redo() override;
    void undo() override;

private:
    THotSpots& FSpots;
    int FIndex;
    THotSpotOutline FBefore;
    THotSpotOutline FAfter;
};

/** Moves the hot spot at From to To in the list (the order decides overlaps and keyboard
    order). */
class TReorderHotSpotCommand : public QUndoCommand {
public:
    TReorderHotSpotCommand(THotSpots& Spots, int From, int To);
    void redo() override;
    void undo() override;

private:
    THotSpots& FSpots;
    int FFrom;
    int FTo;
};

/** Moves the hot spots at Indexes, in their order, to stand together before the hot spot at To
    (Count: at the end): a drag in the list, bring to front, send to back. */
class TMoveHotSpotsCommand : public QUndoCommand {
public:
    TMoveHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes, int To);
    ~TMoveHotSpotsCommand() override;
    void redo() override;
    void undo() override;
    /** Where the moved hot spots stand once done, ascending. */
    std::vector<int> Moved() const;

private:
    THotSpots& FSpots;
    std::vector<int> FIndexes;  // ascending
    int FAt;                    // the first moved one's place once done
};

/** Writes one published property of THotSpot on the hot spots at the given indexes. A picture
    property takes a TPicture* (copied here; null clears the picture). */
class TSetPropertyCommand : public QUndoCommand {
public:
    /** std::invalid_argument when the hot spots have no writable property
        of that name, or Value cannot be converted to its type. */
    TSetPropertyCommand(THotSpots& Spots, std::vector<int> Indexes, const QByteArray& Property,
                        const QVariant& Value, QUndoCommand* Parent = nullptr);
    ~TSetPropertyCommand() override;
    void redo() override;
    void undo() override;

private:
    void Write(int Index, const QVariant& Value);

    THotSpots& FSpots;
    std::vector<int> FIndexes;
    QByteArray FProperty;
    TPropertyValues FValues;  // what picture values point to
    QVariant FNew;
    std::vector<QVariant> FOld;  // in FIndexes' order
};

/** A copy of Spot with every property and its outline, free-standing. */
std::unique_ptr<THotSpot> CopyHotSpot(const THotSpot& Spot);
/** Makes Target like the copy Source: every property and the outline. */
void RestoreHotSpot(THotSpot& Target, const THotSpot& Source);
