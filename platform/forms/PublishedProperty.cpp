#include "PublishedProperty.h"

#include <vistrel/core/Collection.h>
#include <vistrel/core/Component.h>
#include "IntegerIdents.h"
#include <vistrel/core/Persistent.h>

#include <QHash>
#include <QPair>
#include <QSet>
#include <QWidget>

namespace {

// Qt's own QObject and QWidget properties are no part of form data.
bool IsQtProperty(const QMetaProperty& p)
{
    return QWidget::staticMetaObject.inherits(p.enclosingMetaObject());
}

// A smaller variant of a class withdraws inherited properties from form data with
// Q_CLASSINFO("Unpublished", "Name,Name,..."): the names its meta-object (or an ancestor's) lists.
QSet<QByteArray> UnpublishedNames(const QMetaObject* mo)
{
    QSet<QByteArray> names;
    for (int i = 0; i < mo->classInfoCount(); ++i) {
        const QMetaClassInfo info = mo->classInfo(i);
        if (qstrcmp(info.name(), "Unpublished") != 0) continue;
        for (const QByteArray& name : QByteArray(info.value()).split(',')) names.insert(name.trimmed());
    }
    return names;
}

void* PointerIn(const QVariant& v)
{
    if (!v.isValid() || !v.constData()) return nullptr;
    return *static_cast<void* const*>(v.constData());
}

} // namespace

TPublishedProperty::TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property)
    : FInstance(Instance), FProperty(Property), FKind(Classify())
{
}

TPublishedProperty::TPublishedProperty(TPersistent* Instance, const QMetaProperty& Property,
                                       TPropertyKind Kind)
    : FInstance(Instance), FProperty(Property), FKind(Kind)
{
}

// A class's published properties, classified once per meta-object: the list never changes.
struct TPublishedEntry {
    QMetaProperty Property;
    TPropertyKind Kind;
};
struct TPublishedClass {
    std::vector<TPublishedEntry> Entries;
    QHash<QString, std::size_t> ByName;
    QHash<QString, std::size_t> ByLowerName;  // form data may name properties in any case
};

const TPublishedClass& TPublishedProperty::Published(TPersistent* Instance)
{
    static QHash<QPair<const QMetaObject*, bool>, TPublishedClass> cache;
    const QMetaObject* mo = Instance->MetaObject();
    const bool isComponent = dynamic_cast<TComponent*>(Instance) != nullptr;
    auto it = cache.find({mo, isComponent});
    if (it != cache.end()) return *it;
    TPublishedClass made;
    const QSet<QByteArray> unpublished = UnpublishedNames(mo);
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (IsQtProperty(p) || unpublished.contains(p.name())) continue;
        if (isComponent && qstrcmp(p.name(), "Name") == 0) continue;
        const TPropertyKind kind = TPublishedProperty(Instance, p).FKind;
        const bool isObject = kind == TPropertyKind::Persistent || kind == TPropertyKind::Collection;
        if (!p.isWritable() && !isObject) continue;
        made.ByName.insert(QString::fromLatin1(p.name()), made.Entries.size());
        made.ByLowerName.insert(QString::fromLatin1(p.name()).toLower(), made.Entries.size());
        made.Entries.push_back({p, kind});
    }
    return *cache.insert({mo, isComponent}, std::move(made));
}

std::vector<TPublishedProperty> TPublishedProperty::List(TPersistent* Instance)
{
    const TPublishedClass& published = Published(Instance);
    std::vector<TPublishedProperty> result;
    result.reserve(published.Entries.size());
    for (const TPublishedEntry& e : published.Entries) result.push_back(TPublishedProperty(Instance, e.Property, e.Kind));
    return result;
}

std::optional<TPublishedProperty> TPublishedProperty::Find(TPersistent* Instance, const QString& Name)
{
    const TPublishedClass& published = Published(Instance);
    // The name as declared is the usual case, and needs no lowered copy.
    std::size_t index = published.ByName.value(Name, published.Entries.size());
    if (index == published.Entries.size()) index = published.ByLowerName.value(Name.toLower(), index);
    if (index == published.Entries.size()) return std::nullopt;
    const TPublishedEntry& e = published.Entries[index];
    return TPublishedProperty(Instance, e.Property, e.Kind);
}

TPropertyKind TPublishedProperty::Classify() const
{
    if (FProperty.isEnumType())
        return FProperty.isFlagType() ? TPropertyKind::Set : TPropertyKind::Enumeration;
    const QMetaType mt = FProperty.metaType();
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
    for (const QByteArray& signature :
         {QByteArray(FProperty.name()) + "Stored()", "Is" + QByteArray(FProperty.name()) + "Stored()"}) {
        const int index = mo->indexOfMethod(signature.constData());
        if (index < 0) continue;
        const QMetaMethod method = mo->method(index);
        if (method.returnType() != QMetaType::Bool) continue;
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
            if (!object || (target && !object->metaObject()->inherits(target))) return false;
            raw = object;
        } else {
            if (target && !Value->MetaObject()->inherits(target)) return false;
            raw = static_cast<TPersistent*>(Value);
        }
    }
    return SetValue(QVariant(mt, &raw));
}
