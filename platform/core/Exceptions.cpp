/*
 * Turns error conditions into thrown exceptions; the message is stored as UTF-8 in
 * std::runtime_error, and the two Raise functions never return to their caller.
 */
#include "Exceptions.h"

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

void RaiseListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void RaiseAssignError(const char* sourceClass, const char* targetClass)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                            .arg(QString::fromLatin1(sourceClass ? sourceClass : "nil"),
                                 QString::fromLatin1(targetClass)));
}
