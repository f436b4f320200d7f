#pragma once
// TIntegerIdents: integer property types whose values form data names by identifier when
// they have one (TColor as clYellow, TCursor as crHandPoint), found by their meta-type.
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

/** Registry of identifier mappings for integer-like property types: each a type of its own
    (an enumeration that is not a Q_ENUM, say) with a Qt meta-type, so a property is recognised
    through QMetaProperty::metaType(), never by how its type is spelled. */
class TIntegerIdents {
public:
    using ToIdentFunc = std::function<std::optional<QString>(int64_t)>;
    using FromIdentFunc = std::function<std::optional<int64_t>(const QString&)>;
    struct Mapping {
        ToIdentFunc ToIdent;
        FromIdentFunc FromIdent;
    };

    /** Makes properties of Type travel as identifiers. */
    static void Register(QMetaType Type, ToIdentFunc ToIdent, FromIdentFunc FromIdent);
    /** The mapping for a property type, or null. TColor and TCursor are built in. */
    static const Mapping* Find(QMetaType Type);
};
