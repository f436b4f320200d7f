#pragma once
// Finding a window's components by name once its form data has been read.
#include <vistrel/core/Component.h>
#include <vistrel/core/Exceptions.h>

#include <QString>

/** Root's component Name, of class T; EReadError when the form data has none of that name and
    class (a window class binds its fields with it in Loaded). */
template <class T>
T* FindFormComponent(const TComponent& Root, const char* Name)
{
    auto* component = dynamic_cast<T*>(Root.FindComponent(QLatin1String(Name)));
    if (!component)
        throw EReadError(QStringLiteral("The form data of %1 has no %2 of class %3")
                             .arg(QLatin1String(Root.ClassName()), QLatin1String(Name),
                                  QLatin1String(T::staticMetaObject.className())));
    return component;
}
