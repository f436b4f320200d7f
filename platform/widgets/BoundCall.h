#pragma once
// An event handler bound from form data: a method of the form's root object, found by name and
// called through Qt's meta-object system.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <initializer_list>
#include <vector>

/** Calls method Index of Target with Args (pointers to each argument, in order, as the method
    declares them); does nothing once Target is gone. */
struct TBoundCall {
    QPointer<QObject> Target;
    int Index;
    void operator()(std::initializer_list<void*> Args) const
    {
        if (!Target) return;
        std::vector<void*> args{nullptr};
        args.insert(args.end(), Args);
        QMetaObject::metacall(Target, QMetaObject::InvokeMetaMethod, Index, args.data());
    }
};
