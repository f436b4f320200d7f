#include "Reader.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/core/Component.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>
#include "IntegerIdents.h"
#include "PublishedProperty.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QWidget>

TReader::TReader(const QByteArray& Data) : TValueReader(Data) {}

TReader::~TReader() = default;

void TReader::ReadRootComponent(TComponent* Root)
{
    FRoot = Root;
    FLoaded.clear();
    FFixups.clear();
    try {
        ReadSignature();
        ReadComponent(nullptr, Root);
        ResolveFixups();
    } catch (...) {
        for (TComponent* c : FLoaded) c->ExcludeState(csLoading | csReading);
        ResetPlace();
        throw;
    }
    for (TComponent* c : FLoaded) c->ExcludeState(csReading);
    for (TComponent* c : FLoaded) c->Loaded();
}

TComponent* TReader::ReadComponent(TComponent* Parent, TComponent* Existing)
{
    DepthGuard guard(*this);
    const qint64 at = FPos;
    const uint8_t flags = static_cast<uint8_t>(FData.size() > FPos ? FData.at(FPos) : 0);
    if ((flags & 0xF0) == 0xF0) { // inherited / child position / inline prefix
        ++FPos;
        if (flags & 2) ReadInt64();
    }
    const QString className = QString::fromLatin1(ReadStr());
    const QString name = QString::fromLatin1(ReadStr());
    TComponent* component = Existing;
    if (component) {
        bool matches = false;
        for (const QMetaObject* mo = component->MetaObject(); mo && !matches; mo = mo->superClass())
            matches = className.compare(QLatin1String(mo->className()), Qt::CaseInsensitive) == 0;
        if (!matches)
            Error(QStringLiteral("Form data of class %1 cannot be read into a %2")
                      .arg(className, QLatin1String(component->ClassName())),
                  at);
    } else {
        if (!name.isEmpty() && FRoot->FindComponent(name))
            Error(QStringLiteral("A component named %1 already exists").arg(name), at);
        component = TClassRegistry::Create(className, FRoot);
        if (!component) Error(QStringLiteral("Class %1 not found").arg(className), at);
        // A control shows inside the component it is nested in, as its Qt child.
        QWidget* parentWidget = Parent ? qobject_cast<QWidget*>(Parent->AsQObject()) : nullptr;
        if (auto* control = dynamic_cast<TControl*>(component); control && parentWidget)
            control->SetParent(parentWidget);
        else if (QWidget* widget = qobject_cast<QWidget*>(component->AsQObject()); widget && parentWidget)
            widget->setParent(parentWidget);
    }
    if (!name.isEmpty() || !Existing) component->SetName(name);
    component->IncludeState(csLoading | csReading);
    FLoaded.push_back(component);
    FPath.push_back(name.isEmpty() ? className : name);
    ReadProperties(component);
    while (!EndOfList()) ReadComponent(component, nullptr);
    ReadListEnd();
    FPath.pop_back();
    return component;
}

void TReader::ReadProperties(TPersistent* Instance)
{
    DepthGuard guard(*this);
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
}

void TReader::ReadCollection(TCollection* Collection)
{
    DepthGuard guard(*this);
    CheckValue(TValueType::vaCollection);
    Collection->BeginUpdate();
    struct EndUpdate {
        TCollection* C;
        ~EndUpdate() { C->EndUpdate(); }
    } end{Collection};
    Collection->Clear();
    while (!EndOfList()) {
        if (IsIntegerKind(NextValue())) ReadInt64(); // explicit item index: order is what counts
        ReadListBegin();
        TCollectionItem* item = Collection->Add();
        FPath.push_back(QStringLiteral("[%1]").arg(item->Index()));
        ReadProperties(item);
        FPath.pop_back();
    }
    ReadListEnd();
}

QString TReader::ReadPropertyName()
{
    return QString::fromLatin1(ReadStr());
}

void TReader::ReadProperty(TPersistent* Instance)
{
    const qint64 at = FPos;
    const QString fullName = ReadPropertyName();
    const QStringList parts = fullName.split(QLatin1Char('.'));
    const qsizetype depth = FPath.size();
    try {
        TPersistent* target = Instance;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            FPath.push_back(parts[i]);
            const auto p = TPublishedProperty::Find(target, parts[i]);
            TPersistent* nested =
                p && p->Kind() == TPropertyKind::Persistent ? p->ObjectValue() : nullptr;
            if (!nested) Error(QStringLiteral("Unknown property %1").arg(parts[i]), at);
            target = nested;
        }
        const QString name = parts.back();
        FPath.push_back(name);
        if (name.isEmpty()) Error(QStringLiteral("Empty property name"), at);
        if (!ReadPublished(target, name) && !ReadEvent(target, name) && !ReadCustom(target, name))
            Error(QStringLiteral("Unknown property %1").arg(name), at);
    } catch (const EReadError& e) {
        if (e.Located()) throw;
        Error(e.Message(), at);
    } catch (const Exception& e) {
        // A setter or a custom reader refused the value: say where.
        Error(e.Message(), at);
    }
    FPath.resize(depth);
}

bool TReader::ReadPublished(TPersistent* Instance, const QString& Name)
{
    const auto p = TPublishedProperty::Find(Instance, Name);
    if (!p) return false;
    ReadPropertyValue(Instance, *p);
    return true;
}

void TReader::ReadPropertyValue(TPersistent* Instance, const TPublishedProperty& Property)
{
    const qint64 at = FPos;
    QVariant value;
    switch (Property.Kind()) {
    case TPropertyKind::Boolean: value = ReadBoolean(); break;
    case TPropertyKind::Integer:
    case TPropertyKind::IntegerIdent: {
        const int64_t v = Property.Kind() == TPropertyKind::Integer ? ReadInt64()
                                                                    : ReadIntegerIdent(Property);
        value = QVariant::fromValue(static_cast<qlonglong>(v));
        // The meta-type conversion would silently wrap a value its type cannot hold.
        QVariant check = value;
        if (!check.convert(Property.Meta().metaType()) ||
            check.toLongLong() != static_cast<qlonglong>(v))
            Error(QStringLiteral("%1: %2 out of range").arg(InvalidValue).arg(v), at);
        break;
    }
    case TPropertyKind::Float: value = ReadFloat(); break;
    case TPropertyKind::String: value = ReadString(); break;
    case TPropertyKind::Binary: value = ReadBinary(); break;
    case TPropertyKind::Enumeration: {
        const QByteArray ident = ReadIdent().toLatin1();
        const QMetaEnum e = Property.Meta().enumerator();
        bool found = false;
        for (int i = 0; i < e.keyCount() && !found; ++i)
            if (qstricmp(e.key(i), ident.constData()) == 0) {
                value = e.value(i);
                found = true;
            }
        if (!found) Error(QStringLiteral("%1: unknown identifier %2").arg(InvalidValue, QString::fromLatin1(ident)), at);
        break;
    }
    case TPropertyKind::Set: {
        const QMetaEnum e = Property.Meta().enumerator();
        int bits = 0;
        for (const QString& member : ReadSet()) {
            bool ok = false;
            const int v = e.keyToValue(member.toLatin1().constData(), &ok);
            if (!ok) Error(QStringLiteral("%1: unknown set member %2").arg(InvalidValue, member), at);
            bits |= v;
        }
        value = bits;
        break;
    }
    case TPropertyKind::Collection: {
        auto* collection = static_cast<TCollection*>(Property.ObjectValue());
        if (!collection) Error(QStringLiteral("%1: no collection to read into").arg(InvalidValue), at);
        ReadCollection(collection);
        return;
    }
    case TPropertyKind::Component: {
        if (NextValue() == TValueType::vaNil) {
            ReadValue();
            if (!Property.SetComponentValue(nullptr)) Error(InvalidValue, at);
            return;
        }
        if (NextValue() != TValueType::vaIdent) ReadIdent(); // raises the kind error
        const QString name = ReadIdent();
        FFixups.push_back({Instance, Property.Index(), name, PropertyPath(), at});
        return;
    }
    case TPropertyKind::Persistent:
    case TPropertyKind::Unsupported:
        Error(QStringLiteral("%1: property %2 cannot take a %3")
                  .arg(InvalidValue, Property.Name(), KindName(NextValue())),
              at);
    }
    if (!Property.SetValue(value)) Error(InvalidValue, at);
}

int64_t TReader::ReadIntegerIdent(const TPublishedProperty& Property)
{
    const qint64 at = FPos;
    const auto* mapping = TIntegerIdents::Find(Property.Meta().metaType());
    if (NextValue() == TValueType::vaIdent) {
        const QString ident = ReadIdent();
        if (auto v = mapping->FromIdent(ident)) return *v;
        Error(QStringLiteral("%1: unknown identifier %2").arg(InvalidValue, ident), at);
    }
    return ReadInt64();
}

bool TReader::ReadEvent(TPersistent* Instance, const QString& Name)
{
    auto* component = dynamic_cast<TComponent*>(Instance);
    if (!component) return false;
    QString event;
    for (const QString& e : component->EventNames())
        if (e.compare(Name, Qt::CaseInsensitive) == 0) event = e;
    if (event.isEmpty()) return false;
    const qint64 at = FPos;
    if (NextValue() == TValueType::vaNil) {
        ReadValue();
        component->SetEventHandler(event, FRoot, QString());
        return true;
    }
    if (NextValue() != TValueType::vaIdent) ReadString(); // raises the kind error
    const QString method = ReadIdent();
    bool found = false;
    if (FRoot) {
        const QMetaObject* mo = FRoot->MetaObject();
        for (int i = 0; i < mo->methodCount() && !found; ++i) {
            const QMetaMethod m = mo->method(i);
            found = (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot) &&
                    method.compare(QLatin1String(m.name()), Qt::CaseInsensitive) == 0;
        }
    }
    if (!found) Error(QStringLiteral("Method %1 not found").arg(method), at);
    if (!component->SetEventHandler(event, FRoot, method))
        Error(QStringLiteral("%1: event %2 cannot be bound").arg(InvalidValue, event), at);
    return true;
}

bool TReader::ReadCustom(TPersistent* Instance, const QString& Name)
{
    const QString savedName = FCustomName;
    const bool savedFound = FCustomFound;
    FCustomName = Name;
    FCustomFound = false;
    Instance->DefineProperties(*this);
    const bool found = FCustomFound;
    FCustomName = savedName;
    FCustomFound = savedFound;
    return found;
}

void TReader::DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc, bool)
{
    if (FCustomFound || !ReadData || Name.compare(FCustomName, Qt::CaseInsensitive) != 0) return;
    FCustomFound = true;
    ReadData(*this);
}

void TReader::DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData, BinaryWriteProc, bool)
{
    if (FCustomFound || !ReadData || Name.compare(FCustomName, Qt::CaseInsensitive) != 0) return;
    FCustomFound = true;
    ReadData(ReadBinary());
}

void TReader::ResolveFixups()
{
    for (const Fixup& f : FFixups) {
        TComponent* target = nullptr;
        if (FRoot && f.ComponentName.compare(FRoot->Name(), Qt::CaseInsensitive) == 0)
            target = FRoot;
        else if (FRoot)
            target = FRoot->FindComponent(f.ComponentName);
        const QMetaProperty mp = f.Instance->MetaObject()->property(f.PropertyIndex);
        FPath = QStringList{f.Path};
        if (!target)
            Error(QStringLiteral("Unresolved reference to %1").arg(f.ComponentName), f.Offset);
        if (!TPublishedProperty(f.Instance, mp).SetComponentValue(target))
            Error(QStringLiteral("%1: %2 is not of the property's class").arg(InvalidValue, f.ComponentName),
                  f.Offset);
    }
    FPath.clear();
}
