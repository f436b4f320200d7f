#pragma once
// TClassRegistry: creates components by class name while form data is read.
#include <QString>
#include <functional>

class TComponent;

/** Component classes that form data may create, by class name (case-insensitive). */
class TClassRegistry {
public:
    using Factory = std::function<TComponent*(TComponent* Owner)>;

    static void Register(const QString& ClassName, Factory Create);
    /** A new component of that class owned by Owner, or null when the class is unknown. */
    static TComponent* Create(const QString& ClassName, TComponent* Owner);
    static bool IsRegistered(const QString& ClassName);
};

/** Registers T (a TComponent with a T(TComponent* Owner) constructor) under its class name. */
template <class T>
void RegisterClass()
{
    TClassRegistry::Register(QString::fromLatin1(T::staticMetaObject.className()),
                             [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}
