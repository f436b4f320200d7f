#pragma once
// TPublishedClass: a class's published properties, classified once, found by name.
#include "PropertyWriter.h"
#include "PublishedProperty.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QHash>
#include <string_view>
#include <unordered_map>
#include <vector>

/** One published property of a class: what the form reader needs to read it without asking
    the meta-object again. */
struct TPublishedEntry {
    QMetaProperty Property;
    TPropertyKind Kind;
    QString Name;           // as declared, shared rather than rebuilt for every value read
    TPropertyWriter Writer;
    QByteArrayView NameBytes = {};  // the meta-object's own string, for the lookup in order
    bool Shadowed = false;          // a later entry (a subclass's) has the same name
};

/** The published properties of one meta-object, in declaration order, made once per class
    (and per whether the instance is a component, which hides Name) and kept for the run. */
class TPublishedClass {
public:
    static const TPublishedClass& Of(TPersistent* Instance);

    const std::vector<TPublishedEntry>& Entries() const { return FEntries; }
    /** Whether the class is a component's (which alone has events). */
    bool IsComponent() const { return FIsComponent; }
    /** The property of that Latin-1 name: as declared, else in any case; null when none. */
    const TPublishedEntry* Find(QByteArrayView Name) const;
    /** Find, looking first at the entries from Next on, and leaving Next after the one found:
        form data names a class's properties in declaration order, so reading an object's
        properties with one Next mostly finds each by a few comparisons, without hashing. */
    const TPublishedEntry* Find(QByteArrayView Name, std::size_t& Next) const;

private:
    TPublishedClass(TPersistent* Instance, bool IsComponent);
    const TPublishedEntry* FindLowered(const QByteArray& Lowered) const;

    bool FIsComponent;
    std::vector<TPublishedEntry> FEntries;
    // Keys view the meta-object's own name strings, which live as long as the program.
    std::unordered_map<std::string_view, std::size_t> FByName;
    QHash<QByteArray, std::size_t> FByLowerName;  // form data may name them in any case
    // Names the data gave that are no entry, in the order met (a few: an object's custom ones).
    static constexpr std::size_t MaxNotEntries = 8;
    mutable std::vector<QByteArray> FNotEntries;
};
