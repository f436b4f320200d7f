#pragma once
// The events a control binds from form data, described once per class in a table that binding,
// clearing and listing walk.
#include "BoundCall.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class TControl;

/** One event bound from form data: its name, the type names of its handler's parameters after
    the sender (one list per accepted spelling), and how to bind and clear the member that holds
    its handler. */
struct TEventRow {
    QString Name;
    QList<QList<QByteArray>> Signatures;
    /** Stores in the member a handler that calls Call with Sender, then the event's arguments. */
    std::function<void(TControl& Control, const TBoundCall& Call, void* Sender)> Bind;
    /** Empties the member. */
    std::function<void(TControl& Control)> Clear;

    /** This row, also accepting handlers declared with the parameter type names Parameters. */
    TEventRow Or(QList<QByteArray> Parameters) &&
    {
        Signatures.append(std::move(Parameters));
        return std::move(*this);
    }
};

/** A class's events in stream order: its base's rows, then its own. */
using TEventTable = std::vector<TEventRow>;

/** The row of the event Name whose handler, taking Parameters after the sender, Owner keeps in
    Member. The bound handler passes the control as the sender, whatever the raiser passes, then
    each argument as declared. */
template <class Owner, class Sender, class... Args>
TEventRow EventRow(const char* Name, QList<QByteArray> Parameters,
                   std::function<void(Sender, Args...)> Owner::*Member)
{
    return {QString::fromLatin1(Name), {std::move(Parameters)},
            [Member](TControl& Control, const TBoundCall& Call, void* SenderArgument) {
                static_cast<Owner&>(Control).*Member = [Call, SenderArgument](Sender, Args... Arguments) {
                    void* s = SenderArgument;
                    Call({&s, &Arguments...});
                };
            },
            [Member](TControl& Control) { static_cast<Owner&>(Control).*Member = nullptr; }};
}

/** Base's rows followed by Rows. */
inline TEventTable ExtendEvents(const TEventTable& Base, std::initializer_list<TEventRow> Rows)
{
    TEventTable table = Base;
    table.insert(table.end(), Rows);
    return table;
}
