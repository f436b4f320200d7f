/*
 * Gives one property of one instance a uniform face: its kind, whether it is stored, and its
 * value. List and Find take the property and its kind from the per-class table of TPublishedClass,
 * which itself calls Classify, so classification is not repeated for each instance. Reads and
 * writes go to the QObject when the instance has one and otherwise to its gadget address. Object
 * and component values travel as raw pointers inside a QVariant, so the casts here must match the
 * pointer type the property declares.
 */
#include "PublishedProperty.h"

#include <vistrel/core/Collection.h>
#include <vistrel/core/Component.h>
#include "IntegerIdents.h"
#include <vistrel/core/Persistent.h>
#include "PublishedClass.h"

#include <QMetaMethod>

namespace {

void* PointerIn(const QVariant& v)
{
    // The variant holds the pointer itself, so constData is the address of that pointer and one
    // dereference yields the object. The caller must know its static type, since void* carries
    // none.
    if (!v.isValid() || !v.constData()) return nullptr;
    return *static_cast<void* const*>(v.constData());
}

} // namespace

TPublishedProperty::TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property)
    : FInstance(Instance), FProperty(Property), FKind(Classify(Property))
{
}

TPublishedProperty::TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property,
                                       TPropertyKind Kind)
    : FInstance(Instance), FProperty(Property), FKind(Kind)
{
}

std::vector<TPublishedProperty> TPublishedProperty::List(TPersistent* Instance)
{
    const std::vector<TPublishedEntry>& entries = TPublishedClass::Of(Instance).Entries();
    std::vector<TPublishedProperty> result;
    result.reserve(entries.size());
    for (const TPublishedEntry& e : entries) result.push_back(TPublishedProperty(Instance, e.Property, e.Kind));
    return result;
}

std::optional<TPublishedProperty> TPublishedProperty::Find(TPersistent* Instance, const QString& Name)
{
    // A character outside Latin-1 becomes '?', which no property name holds.
    const TPublishedEntry* e = TPublishedClass::Of(Instance).Find(Name.toLatin1());
    if (!e) return std::nullopt;
    return TPublishedProperty(Instance, e->Property, e->Kind);
}

TPropertyKind TPublishedProperty::Classify(const QMetaProperty& Property)
{
    // Flag types also answer true to isEnumType, so the two are told apart inside this branch.
    if (Property.isEnumType())
        return Property.isFlagType() ? TPropertyKind::Set : TPropertyKind::Enumeration;
    const QMetaType mt = Property.metaType();
    // Asked before the plain integer types, so that a registered type keeps its identifiers
    // instead of being classed as a bare number.
    if (TIntegerIdents::Find(mt)) return TPropertyKind::IntegerIdent;
    switch (mt.id()) {
    case QMetaType::Bool: return TPropertyKind::Boolean;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        return TPropertyKind::Integer;
    case QMetaType::Double: case QMetaType::Float: return TPropertyKind::Float;
    case QMetaType::QString: return TPropertyKind::String;
    case QMetaType::QByteArray: return TPropertyKind::Binary;
    default: break;
    }
    if (mt.flags() & QMetaType::PointerToGadget) {
        const QMetaObject* target = mt.metaObject();
        if (!target) return TPropertyKind::Unsupported;
        // The inherits test accepts descendants as well, so the broad TPersistent comes last,
        // after the narrower classes have had their chance.
        if (target->inherits(&TCollection::staticMetaObject)) return TPropertyKind::Collection;
        if (target->inherits(&TComponent::staticMetaObject)) return TPropertyKind::Component;
        if (target->inherits(&TPersistent::staticMetaObject)) return TPropertyKind::Persistent;
    }
    if (mt.flags() & QMetaType::PointerToQObject) return TPropertyKind::Component;
    return TPropertyKind::Unsupported;
}

bool TPublishedProperty::IsStored() const
{
    if (!FProperty.isStored()) return false;
    const QMetaObject* mo = FInstance->MetaObject();
    // For a property Width the names tried are WidthStored() and then IsWidthStored(). The first
    // one that the meta-object knows and that returns bool decides; with neither, the property
    // counts as stored.
    for (const QByteArray& signature :
         {QByteArray(FProperty.name()) + "Stored()", "Is" + QByteArray(FProperty.name()) + "Stored()"}) {
        const int index = mo->indexOfMethod(signature.constData());
        if (index < 0) continue;
        const QMetaMethod method = mo->method(index);
        if (method.returnType() != QMetaType::Bool) continue;
        // Starts as true so that an invocation that fails leaves the property stored.
        bool stored = true;
        if (QObject* object = FInstance->AsQObject())
            method.invoke(object, Qt::DirectConnection, Q_RETURN_ARG(bool, stored));
        else
            method.invokeOnGadget(FInstance->MetaInstance(), Q_RETURN_ARG(bool, stored));
        return stored;
    }
    return true;
}

QVariant TPublishedProperty::Value() const
{
    if (QObject* object = FInstance->AsQObject()) return FProperty.read(object);
    return FProperty.readOnGadget(FInstance->MetaInstance());
}

bool TPublishedProperty::SetValue(const QVariant& Value) const
{
    if (QObject* object = FInstance->AsQObject()) return FProperty.write(object, Value);
    return FProperty.writeOnGadget(FInstance->MetaInstance(), Value);
}

TPersistent* TPublishedProperty::ObjectValue() const
{
    // Gadget classes derive from TPersistent alone, so the object starts with it.
    return static_cast<TPersistent*>(PointerIn(Value()));
}

TComponent* TPublishedProperty::ComponentValue() const
{
    void* raw = PointerIn(Value());
    if (!raw) return nullptr;
    // The void pointer must be cast back to the type it was stored as before dynamic_cast can move
    // to TComponent, because the QObject and TPersistent parts of one object can lie at different
    // addresses.
    if (FProperty.metaType().flags() & QMetaType::PointerToQObject)
        return dynamic_cast<TComponent*>(static_cast<QObject*>(raw));
    return dynamic_cast<TComponent*>(static_cast<TPersistent*>(raw));
}

bool TPublishedProperty::SetComponentValue(TComponent* Value) const
{
    const QMetaType mt = FProperty.metaType();
    void* raw = nullptr;
    if (Value) {
        const QMetaObject* target = mt.metaObject();
        if (mt.flags() & QMetaType::PointerToQObject) {
            QObject* object = Value->AsQObject();
            // A component that is no QObject, or is of an unrelated class, is refused before
            // anything is written, so the property keeps its old value.
            if (!object || (target && !object->metaObject()->inherits(target))) return false;
            raw = object;
        } else {
            if (target && !Value->MetaObject()->inherits(target)) return false;
            // The upcast fixes the address stored in raw to that of the TPersistent part, which is
            // what ObjectValue and ComponentValue expect when they read it back.
            raw = static_cast<TPersistent*>(Value);
        }
    }
    // Built with the property's own meta-type, so the write needs no conversion; a null Value
    // leaves raw null and clears the reference.
    return SetValue(QVariant(mt, &raw));
}
