#pragma once
// TIntegerIdents: integer property types whose values form data names by identifier when
// they have one (TColor as clYellow, TCursor as crHandPoint), found by declared type name.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

/** Registry of identifier mappings for typedef'd integer property types. */
class TIntegerIdents {
public:
    using ToIdentFunc = std::function<std::optional<QString>(int64_t)>;
    using FromIdentFunc = std::function<std::optional<int64_t>(const QString&)>;
    struct Mapping {
        ToIdentFunc ToIdent;
        FromIdentFunc FromIdent;
    };

    /** Makes properties declared with TypeName ("TColor") travel as identifiers. */
    static void Register(const QByteArray& TypeName, ToIdentFunc ToIdent, FromIdentFunc FromIdent);
    /** The mapping for a declared type name, or null. TColor and TCursor are built in. */
    static const Mapping* Find(const QByteArray& TypeName);
};
