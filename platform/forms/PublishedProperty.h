#pragma once
// TPublishedProperty: one meta-object property of a persistent object, as form data sees it.
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class TComponent;
class TPersistent;

/** How a property's value travels in form data. */
enum class TPropertyKind {
    Boolean,       // vaTrue / vaFalse
    Integer,       // smallest integer kind
    IntegerIdent,  // identifier when the value has a name (TColor, TCursor), else integer
    Float,         // vaExtended
    String,        // string kinds
    Binary,        // vaBinary (QByteArray)
    Enumeration,   // vaIdent (Q_ENUM)
    Set,           // vaSet (Q_FLAG)
    Persistent,    // nested "Prop.Sub" properties of a TPersistent gadget
    Collection,    // vaCollection of items
    Component,     // vaIdent naming a component, or vaNil
    Unsupported,
};

/** A published property bound to one object: kind, stored rule, value access. Properties of
    Qt's own widget classes, a component's Name (it travels in the object header) and the names
    a class lists in Q_CLASSINFO("Unpublished", "A,B") are not published. A value-dependent stored rule is a Q_INVOKABLE `bool <Prop>Stored() const` (or
    `Is<Prop>Stored`), because Qt 6 only takes true or false after STORED. */
class TPublishedProperty {
public:
    TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property);
    /** Bound to Instance with the kind its class table already found. */
    TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property, TPropertyKind Kind);
    /** How a property of that type travels in form data. */
    static TPropertyKind Classify(const QMetaProperty& Property);

    /** Every published property of Instance, inherited first, in declaration order, without
        the read-only ones that are not objects or collections. */
    static std::vector<TPublishedProperty> List(TPersistent* Instance);
    /** The published property of that name (case-insensitive). */
    static std::optional<TPublishedProperty> Find(TPersistent* Instance, const QString& Name);

    QString Name() const { return QString::fromLatin1(FProperty.name()); }
    TPropertyKind Kind() const { return FKind; }
    const QMetaProperty& Meta() const { return FProperty; }
    int Index() const { return FProperty.propertyIndex(); }
    /** Whether the writer stores the value now. */
    bool IsStored() const;

    QVariant Value() const;
    /** False when the object refused the value (conversion or setter failure). */
    bool SetValue(const QVariant& Value) const;
    /** The object a Persistent or Collection property holds (may be null). */
    TPersistent* ObjectValue() const;
    /** The component a Component property refers to (null for none). */
    TComponent* ComponentValue() const;
    /** False when Value is not of the property's class. */
    bool SetComponentValue(TComponent* Value) const;

private:
    TPersistent* FInstance;
    QMetaProperty FProperty;
    TPropertyKind FKind;
};
