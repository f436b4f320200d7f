#pragma once
// TSetControlPropertyCommand: an undoable write of one published property of a control.
#include "PropertyValues.h"

#include <QByteArray>
#include <QUndoCommand>

class QObject;

/** Writes one published property of Control (any meta-object property: ShowHint, Stretch,
    Color, the cursors, the picture...), through the control's own writer. A picture property
    takes a TPicture* (copied here; an invalid value clears the picture). */
class TSetControlPropertyCommand : public QUndoCommand {
public:
    /** std::invalid_argument when Control has no writable property of that name, or Value
        cannot be converted to its type. */
    TSetControlPropertyCommand(QObject& Control, const QByteArray& Property, const QVariant& Value);
    void redo() override;
    void undo() override;

private:
    QObject& FControl;
    QMetaProperty FProperty;
    TPropertyValues FValues;
    QVariant FOld;
    QVariant FNew;
};
