/*
 * Assignment that a target class does not override is handed to the source's AssignTo, whose
 * default raises, naming both classes.
 */
#include "Persistent.h"

#include "Exceptions.h"

TPersistent::~TPersistent() = default;

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    RaiseAssignError(nullptr, ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    RaiseAssignError(ClassName(), Dest->ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}
