/*
 * Makes one property write undoable. The constructor looks the property up and settles the old and
 * new values, so redo and undo only write one of them.
 */
#include "ControlPropertyCommand.h"

#include <QObject>
#include <stdexcept>

TSetControlPropertyCommand::TSetControlPropertyCommand(QObject& Control, const QByteArray& Property,
                                                       const QVariant& Value)
    : QUndoCommand(QStringLiteral("Set %1").arg(QString::fromLatin1(Property))), FControl(Control)
{
    const QMetaObject* meta = Control.metaObject();
    const int index = meta->indexOfProperty(Property.constData());
    // Checked first, so a bad name throws before anything is read.
    if (index < 0 || !meta->property(index).isWritable())
        throw std::invalid_argument("The control has no writable property " + Property.toStdString());
    FProperty = meta->property(index);
    // Read before the first redo, while the control still holds its old value.
    FOld = FValues.Keep(FProperty.read(&Control));
    FNew = FValues.Converted(FProperty, Value);
}

void TSetControlPropertyCommand::redo() { FProperty.write(&FControl, FNew); }

void TSetControlPropertyCommand::undo() { FProperty.write(&FControl, FOld); }
