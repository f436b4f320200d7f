/*
 * Maps lower-cased class names to factories in one shared table, which registration fills and
 * creation reads.
 */
#include "ClassRegistry.h"

#include <QHash>

namespace {

// Built on first use, so registrations made during static initialisation find it ready.
QHash<QString, TClassRegistry::Factory>& Factories()
{
    static QHash<QString, TClassRegistry::Factory> factories;
    return factories;
}

} // namespace

void TClassRegistry::Register(const QString& ClassName, Factory Create)
{
    // Registering a name again replaces its factory.
    Factories().insert(ClassName.toLower(), std::move(Create));
}

TComponent* TClassRegistry::Create(const QString& ClassName, TComponent* Owner)
{
    auto it = Factories().constFind(ClassName.toLower());
    return it == Factories().constEnd() ? nullptr : it.value()(Owner);
}

bool TClassRegistry::IsRegistered(const QString& ClassName)
{
    return Factories().contains(ClassName.toLower());
}
