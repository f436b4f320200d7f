/*
 * Turns a binary form stream into live objects: a component's header is read, then its properties,
 * then its children, recursively, with values set as they are met through the class table of
 * TPublishedClass. A name that is no published property is tried as an event, then as one the
 * object reads itself in DefineProperties. References between components wait in FFixups until the
 * whole tree exists, and Loaded runs only after they are resolved. FRoot serves throughout as the
 * scope for component names and the receiver of events, while FPath follows the nesting so that an
 * error can tell its place.
 */
#include "Reader.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/core/Component.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/FilePages.h>
#include "IntegerIdents.h"
#include "PublishedClass.h"
#include "PublishedProperty.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QWidget>
#include <algorithm>

TReader::TReader(const QByteArray& Data) : TValueReader(Data) {}

TReader::~TReader() = default;

// The phases must keep their order: tree, references, end of csReading, Loaded. A component's
// Loaded can thus rely on its references and on components read after it. FLoaded holds a
// component before its children, so Root's Loaded runs first.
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
        // Components read before the failure are not deleted here; they only stop counting as
        // loading, so that later use of them is not taken for part of a read.
        for (TComponent* c : FLoaded) c->ExcludeState(csLoading | csReading);
        ResetPlace();
        throw;
    }
    // Done for all before the first Loaded, which may touch components whose own turn has not
    // come. csLoading stays set here; on this path the loop below clears it only after a refusal.
    for (TComponent* c : FLoaded) c->ExcludeState(csReading);
    for (std::size_t i = 0; i < FLoaded.size(); ++i) {
        try {
            FLoaded[i]->Loaded();
        } catch (const Exception& e) {
            // A component may refuse the whole of what it read (a look too large for any
            // bitmap): none is left loading, and the error names the one that refused.
            for (std::size_t j = i; j < FLoaded.size(); ++j) FLoaded[j]->ExcludeState(csLoading);
            // FPath is empty by now, so the place is built from names: "Form1" for the root
            // itself, "Form1.Grid1" for a component in it, however deeply nested.
            const QString place = FLoaded[i] == Root ? Root->Name() : Root->Name() + QLatin1Char('.') + FLoaded[i]->Name();
            throw EReadError(QStringLiteral("%1 at %2, once read").arg(e.Message(), place), EReadError::TPlace::Named);
        }
    }
}

// Reads one component and, by recursion, its children. Existing is given for the root alone, which
// is filled in place; any other component is created from the class name in the data. Parent
// matters only for showing a control, since names belong to FRoot.
TComponent* TReader::ReadComponent(TComponent* Parent, TComponent* Existing)
{
    DepthGuard guard(*this);
    const qint64 at = FPos;
    const uint8_t flags = static_cast<uint8_t>(FData.size() > FPos ? FData.at(FPos) : 0);
    // The byte is only peeked at, so without a prefix it is still there for the class name. With
    // 0xF2 the high half matches and bit 2 is set, so an integer follows, which is read and
    // dropped: children keep the order of the data. With 0xF1 nothing more is skipped.
    if ((flags & 0xF0) == 0xF0) { // inherited / child position / inline prefix
        ++FPos;
        if (flags & 2) ReadInt64();
    }
    const QByteArrayView classBytes = ReadStrView();
    const QByteArrayView nameBytes = ReadStrView();
    const QString className = QString::fromLatin1(classBytes);
    const QString name = QString::fromLatin1(nameBytes);
    TComponent* component = Existing;
    if (component) {
        bool matches = false;
        // An ancestor's name will do as well, so data written for a base class can be read into a
        // subclass.
        for (const QMetaObject* mo = component->MetaObject(); mo && !matches; mo = mo->superClass())
            matches = className.compare(QLatin1String(mo->className()), Qt::CaseInsensitive) == 0;
        if (!matches)
            Error(QStringLiteral("Form data of class %1 cannot be read into a %2")
                      .arg(className, QLatin1String(component->ClassName())),
                  at);
    } else {
        // Names must be unique across the whole form, not just within one parent, because
        // ResolveFixups looks them up through FRoot alone. Unnamed components may repeat.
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
    // A root whose data gives no name keeps the one it has.
    if (!name.isEmpty() || !Existing) component->SetName(name);
    // Set before the first property is read, so setters can tell loading from ordinary use; being
    // in FLoaded is what gets the flags cleared again, on failure too.
    component->IncludeState(csLoading | csReading);
    FLoaded.push_back(component);
    FPath.emplace_back(name.isEmpty() ? classBytes : nameBytes);
    ReadProperties(component);
    while (!EndOfList()) ReadComponent(component, nullptr);
    ReadListEnd();
    FPath.pop_back();
    return component;
}

// Reads up to the end of the list and consumes the end mark. One TListPlace serves the whole list:
// it carries the lookup position and the first custom property met.
void TReader::ReadProperties(TPersistent* Instance)
{
    DepthGuard guard(*this);
    const TPublishedClass& published = TPublishedClass::Of(Instance);
    TListPlace place;
    while (!EndOfList()) ReadProperty(Instance, published, place);
    ReadListEnd();
}

// Replaces the collection's items with those in the data. The kind is checked first, so a value
// that is no collection leaves the old items alone.
void TReader::ReadCollection(TCollection* Collection)
{
    DepthGuard guard(*this);
    CheckValue(TValueType::vaCollection);
    Collection->BeginUpdate();
    // A destructor makes the call, so BeginUpdate is matched even when an item's property throws.
    struct EndUpdate {
        TCollection* C;
        ~EndUpdate() { C->EndUpdate(); }
    } end{Collection};
    Collection->Clear();
    while (!EndOfList()) {
        if (IsIntegerKind(NextValue())) ReadInt64(); // explicit item index: order is what counts
        ReadListBegin();
        TCollectionItem* item = Collection->Add();
        // The item was added last: its index is known without searching the collection.
        FPath.emplace_back(Collection->Count() - 1);
        ReadProperties(item);
        FPath.pop_back();
        // Pages are given back in steps, sparing a call per item; the call after the loop handles
        // the remainder.
        if (Position() - FReleasedTo >= ReleaseStep) ReleaseRead();
    }
    ReadListEnd();
    ReleaseRead();
}

// Reads a name and its value. "Font.Size" has its dot at 4: NestedObject enters "Font", and the
// name left from 5 on, "Size", is looked up in the class of that object. Errors raised without a
// place get the offset where the name starts.
void TReader::ReadProperty(TPersistent* Instance, const TPublishedClass& Published, TListPlace& Place)
{
    const qint64 at = FPos;
    QByteArrayView name = ReadStrView();
    const qsizetype depth = FPath.size();
    try {
        TPersistent* target = Instance;
        const TPublishedClass* published = &Published;
        // A short name is searched inline: a library search is a call for every property.
        for (auto dot = std::find(name.begin(), name.end(), '.'); dot != name.end(); dot = std::find(name.begin(), name.end(), '.')) {
            target = NestedObject(target, *published, name.first(dot - name.begin()), at);
            published = &TPublishedClass::Of(target);
            name = name.sliced(dot - name.begin() + 1);
        }
        // Place.Next counts entries of Instance's own class, so a nested object's property must be
        // looked up without it.
        const TPublishedEntry* entry = target == Instance ? published->Find(name, Place.Next) : published->Find(name);
        if (entry) {
            FPath.emplace_back(name);  // as the data spells it
            // A custom property is read after the published ones and may derive them (an
            // outline's extents from its vertices): one set after it would not survive a write.
            if (target == Instance && !Place.Custom.isEmpty())
                Error(QStringLiteral("Property %1 follows the custom property %2")
                          .arg(QString::fromLatin1(name), QString::fromLatin1(Place.Custom)),
                      at);
            ReadPropertyValue(target, *entry);
        } else {
            const QString unpublished = QString::fromLatin1(name);
            FPath.emplace_back(name);
            if (name.isEmpty()) Error(QStringLiteral("Empty property name"), at);
            const bool event = ReadEvent(target, *published, unpublished);
            if (!event && !ReadCustom(target, unpublished))
                Error(QStringLiteral("Unknown property %1").arg(unpublished), at);
            // Only the object's own custom properties count: neither an event nor a nested
            // object's custom property bars published ones from following.
            if (!event && target == Instance && Place.Custom.isEmpty()) Place.Custom = name;
        }
    } catch (const EReadError& e) {
        // An error from deeper in, such as a collection item's property, already has the more
        // exact place and passes through unchanged.
        if (e.Located()) throw;
        Error(e.Message(), at);
    } catch (const Exception& e) {
        // A setter or a custom reader refused the value: say where.
        Error(e.Message(), at);
    }
    // A dotted name added several parts; all go at once.
    FPath.resize(depth);
}

// The object a "Name.Sub" property's Name holds, entered on the path.
TPersistent* TReader::NestedObject(TPersistent* Instance, const TPublishedClass& Published,
                                   QByteArrayView Name, qint64 At)
{
    // Entered before the lookup, so that the error below has the name on its path.
    FPath.emplace_back(Name);
    const TPublishedEntry* entry = Published.Find(Name);
    TPersistent* nested = entry && entry->Kind == TPropertyKind::Persistent
        ? TPublishedProperty(Instance, entry->Property, entry->Kind).ObjectValue()
        : nullptr;
    if (!nested) Error(QStringLiteral("Unknown property %1").arg(QString::fromLatin1(Name)), At);
    return nested;
}

// The common kinds go to the setter as values of the property's own type; the others, and
// types the typed writer does not know, through a variant and the meta-property.
void TReader::ReadPropertyValue(TPersistent* Instance, const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    const TPropertyWriter& writer = Entry.Writer;
    QVariant value;
    switch (Entry.Kind) {
    case TPropertyKind::Boolean: {
        bool v = ReadBoolean();
        writer.Write(Instance, &v);
        return;
    }
    case TPropertyKind::Integer:
    case TPropertyKind::IntegerIdent: ReadIntegerProperty(Instance, Entry); return;
    case TPropertyKind::Float:
        if (Entry.Property.metaType() == QMetaType::fromType<double>()) {
            double v = ReadFloat();
            writer.Write(Instance, &v);
            return;
        }
        value = ReadFloat();
        break;
    case TPropertyKind::String: {
        QString v = ReadString();
        writer.Write(Instance, &v);
        return;
    }
    case TPropertyKind::Binary: {
        QByteArray v = ReadBinary();
        writer.Write(Instance, &v);
        return;
    }
    case TPropertyKind::Enumeration: {
        // No range check is needed, as the value comes from the enumeration's own keys.
        const int v = ReadEnumeration(Entry);
        if (writer.TakesInteger()) {
            writer.WriteInteger(Instance, v);
            return;
        }
        value = v;
        break;
    }
    case TPropertyKind::Set: value = ReadSetBits(Entry); break;
    case TPropertyKind::Collection: {
        // The object's own collection is filled in place and no setter is called, which is why a
        // read-only collection property can be read too.
        auto* collection = static_cast<TCollection*>(TPublishedProperty(Instance, Entry.Property, Entry.Kind).ObjectValue());
        if (!collection) Error(QStringLiteral("%1: no collection to read into").arg(InvalidValue), at);
        ReadCollection(collection);
        return;
    }
    case TPropertyKind::Component: ReadComponentReference(Instance, Entry); return;
    // An object property is reached only through dotted names; a value given to it directly is an
    // error.
    case TPropertyKind::Persistent:
    case TPropertyKind::Unsupported:
        Error(QStringLiteral("%1: property %2 cannot take a %3")
                  .arg(InvalidValue, Entry.Name, KindName(NextValue())),
              at);
    }
    if (!TPublishedProperty(Instance, Entry.Property, Entry.Kind).SetValue(value)) Error(InvalidValue, at);
}

// Refuses a number the property's type cannot hold. For an unsigned one-byte type the limit is
// 256, so 300 raises an error instead of arriving as 44.
void TReader::ReadIntegerProperty(TPersistent* Instance, const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    const int64_t v = Entry.Kind == TPropertyKind::Integer ? ReadInt64() : ReadIntegerIdent(Entry);
    const QString outOfRange = QStringLiteral("%1: %2 out of range");
    // A meta-type conversion would silently wrap a value its type cannot hold: the round trip
    // through the type is checked, by the typed writer or by converting back.
    if (Entry.Writer.TakesInteger()) {
        if (!Entry.Writer.Fits(v)) Error(outOfRange.arg(InvalidValue).arg(v), at);
        Entry.Writer.WriteInteger(Instance, v);
        return;
    }
    const TPublishedProperty property(Instance, Entry.Property, Entry.Kind);
    const QVariant value = QVariant::fromValue(static_cast<qlonglong>(v));
    QVariant check = value;
    if (!check.convert(Entry.Property.metaType()) || check.toLongLong() != static_cast<qlonglong>(v))
        Error(outOfRange.arg(InvalidValue).arg(v), at);
    if (!property.SetValue(value)) Error(InvalidValue, at);
}

// Returns the value of the first key that matches, in any case.
int TReader::ReadEnumeration(const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    const QByteArrayView ident = ReadIdentView();
    // Compared as C strings are: up to a zero byte the data may hold.
    const QByteArrayView key = ident.first(ident.contains('\0') ? ident.indexOf('\0') : ident.size());
    const QMetaEnum e = Entry.Property.enumerator();
    for (int i = 0; i < e.keyCount(); ++i)
        if (key.compare(QByteArrayView(e.key(i)), Qt::CaseInsensitive) == 0) return e.value(i);
    Error(QStringLiteral("%1: unknown identifier %2").arg(InvalidValue, QString::fromLatin1(ident)), at);
}

// Combines the members' values: 1 and 4 give 5, and an empty set gives 0.
int TReader::ReadSetBits(const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    const QMetaEnum e = Entry.Property.enumerator();
    int bits = 0;
    for (const QString& member : ReadSet()) {
        bool ok = false;
        const int v = e.keyToValue(member.toLatin1().constData(), &ok);
        // keyToValue returns -1 for an unknown key, which would turn on every bit if it were
        // combined.
        if (!ok) Error(QStringLiteral("%1: unknown set member %2").arg(InvalidValue, member), at);
        bits |= v;
    }
    return bits;
}

// A reference to a component is resolved once the whole form is read: it may come later.
void TReader::ReadComponentReference(TPersistent* Instance, const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    if (NextValue() == TValueType::vaNil) {
        ReadValue();
        if (!TPublishedProperty(Instance, Entry.Property, Entry.Kind).SetComponentValue(nullptr))
            Error(InvalidValue, at);
        return;
    }
    if (NextValue() != TValueType::vaIdent) ReadIdent(); // raises the kind error
    const QString name = ReadIdent();
    // The path and offset are stored too, because by the time the reference is resolved the reader
    // has moved on, and an error must still name this property.
    FFixups.push_back({Instance, Entry.Property.propertyIndex(), name, PropertyPath(), at});
}

// Accepts an identifier or a plain number. Identifiers already translated are found in
// FKnownIdents by mapping as well as text, since two types may give one name different values.
int64_t TReader::ReadIntegerIdent(const TPublishedEntry& Entry)
{
    const qint64 at = FPos;
    const auto* mapping = TIntegerIdents::Find(Entry.Property.metaType());
    if (NextValue() == TValueType::vaIdent) {
        const QByteArrayView ident = ReadIdentView();
        for (const TKnownIdent& known : FKnownIdents)
            if (known.Mapping == mapping && known.Ident == ident) return known.Value;
        const QString text = QString::fromLatin1(ident);
        if (auto v = mapping->FromIdent(text)) {
            // Once the list is full, further identifiers are still translated, just not
            // remembered.
            if (FKnownIdents.size() < MaxKnownIdents) FKnownIdents.push_back({mapping, ident, *v});
            return *v;
        }
        Error(QStringLiteral("%1: unknown identifier %2").arg(InvalidValue, text), at);
    }
    return ReadInt64();
}

// Returns false, with nothing consumed, when Name is no event, so that ReadProperty can go on to
// ReadCustom. A handler is looked for among the root's methods, not the component's.
bool TReader::ReadEvent(TPersistent* Instance, const TPublishedClass& Published, const QString& Name)
{
    if (!Published.IsComponent()) return false;  // a collection's item, say: no cast
    auto* component = dynamic_cast<TComponent*>(Instance);
    if (!component) return false;
    QString event;
    for (const QString& e : component->EventNames())
        if (e.compare(Name, Qt::CaseInsensitive) == 0) event = e;
    if (event.isEmpty()) return false;
    const qint64 at = FPos;
    if (NextValue() == TValueType::vaNil) {
        ReadValue();
        // Nil binds an empty method name and needs no lookup.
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
            // Signals and constructors are passed over; an invokable method or a slot qualifies.
            found = (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot) &&
                    method.compare(QLatin1String(m.name()), Qt::CaseInsensitive) == 0;
        }
    }
    if (!found) Error(QStringLiteral("Method %1 not found").arg(method), at);
    if (!component->SetEventHandler(event, FRoot, method))
        Error(QStringLiteral("%1: event %2 cannot be bound").arg(InvalidValue, event), at);
    return true;
}

// Has the object declare its custom properties: DefineProperties calls back DefineProperty or
// DefineBinaryProperty, and the one whose name matches FCustomName reads the value. False means
// that none did and the value is still unread.
bool TReader::ReadCustom(TPersistent* Instance, const QString& Name)
{
    // Saved because a callback may read another object's properties through this reader and so
    // come back here.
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

// The first match wins; a later declaration of the same name is ignored, as the value is already
// consumed. One without ReadData does not count as found.
void TReader::DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc, bool)
{
    if (FCustomFound || !ReadData || !SameCustomName(Name)) return;
    FCustomFound = true;
    ReadData(*this);
}

void TReader::DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData, BinaryWriteProc, bool)
{
    if (FCustomFound || !ReadData || !SameCustomName(Name)) return;
    FCustomFound = true;
    ReadData(ReadBinaryView());
    // Only after the callback has returned, since it works on the bytes in place.
    ReleaseRead();
}

// Gives back the pages between the last release and the current position. From 4096 to 10000 that
// is 5904 bytes, and the next call starts at 10000. Does nothing for data that is not a file
// mapping.
void TReader::ReleaseRead()
{
    if (!FReadsFileMapping || Position() <= FReleasedTo) return;
    ReleaseFilePages(QByteArrayView(Data()).sliced(FReleasedTo, Position() - FReleasedTo));
    FReleasedTo = Position();
}

// In any case; spelt as declared (as the writer spells it) is the cheap usual one.
bool TReader::SameCustomName(const QString& Name) const
{
    return Name == FCustomName || Name.compare(FCustomName, Qt::CaseInsensitive) == 0;
}

// Connects the stored references in the order read, once every component has its name. The root is
// compared separately, so a component can refer to the form itself.
void TReader::ResolveFixups()
{
    for (const Fixup& f : FFixups) {
        TComponent* target = nullptr;
        if (FRoot && f.ComponentName.compare(FRoot->Name(), Qt::CaseInsensitive) == 0)
            target = FRoot;
        else if (FRoot)
            target = FRoot->FindComponent(f.ComponentName);
        const QMetaProperty mp = f.Instance->MetaObject()->property(f.PropertyIndex);
        // The stored path stands in for the reading position, so both errors below name the
        // referring property.
        FPath.assign(1, TPathPart(&f.Path));
        if (!target)
            Error(QStringLiteral("Unresolved reference to %1").arg(f.ComponentName), f.Offset);
        if (!TPublishedProperty(f.Instance, mp).SetComponentValue(target))
            Error(QStringLiteral("%1: %2 is not of the property's class").arg(InvalidValue, f.ComponentName),
                  f.Offset);
    }
    FPath.clear();
}
