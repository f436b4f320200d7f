#include "Reader.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/core/Component.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>
#include "Extended.h"
#include "IntegerIdents.h"
#include "PublishedProperty.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QWidget>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Deeper nesting than any real form needs; bounds the recursion on hostile input.
constexpr int MaxDepth = 256;

const QString InvalidValue = QStringLiteral("Invalid property value");

bool IsIntegerKind(TValueType t)
{
    return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
           t == TValueType::vaInt64;
}

QString KindName(TValueType t)
{
    return QString::fromLatin1(ValueTypeName(static_cast<uint8_t>(t)));
}

} // namespace

class TReader::DepthGuard {
public:
    explicit DepthGuard(TReader& r) : FReader(r) { r.Enter(); }
    ~DepthGuard() { FReader.Leave(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    TReader& FReader;
};

TReader::TReader(const QByteArray& Data) : FData(Data) {}

TReader::~TReader() = default;

// --- errors ---------------------------------------------------------------------------------

QString TReader::PropertyPath() const
{
    QString path;
    for (const QString& part : FPath) {
        if (!path.isEmpty() && !part.startsWith(QLatin1Char('['))) path += QLatin1Char('.');
        path += part;
    }
    return path;
}

void TReader::Error(const QString& Message) const
{
    Error(Message, FPos);
}

void TReader::Error(const QString& Message, qint64 Offset) const
{
    const QString path = PropertyPath();
    const QString where = path.isEmpty() ? QStringLiteral("at offset %1").arg(Offset)
                                         : QStringLiteral("at %1, offset %2").arg(path).arg(Offset);
    const QString text = QStringLiteral("%1 %2").arg(Message, where);
    FLastError = text.toStdString();
    throw EReadError(text);
}

void TReader::Enter()
{
    if (++FDepth > MaxDepth) {
        --FDepth;
        Error(QStringLiteral("Form data nested too deeply"));
    }
}

// --- raw bytes ------------------------------------------------------------------------------

const char* TReader::Take(qint64 Count)
{
    if (Count < 0 || Count > FData.size() - FPos)
        Error(QStringLiteral("Unexpected end of form data (%1 bytes needed, %2 left)")
                  .arg(Count)
                  .arg(FData.size() - FPos));
    const char* p = FData.constData() + FPos;
    FPos += Count;
    return p;
}

uint8_t TReader::ReadByte()
{
    return static_cast<uint8_t>(*Take(1));
}

namespace {
template <class T>
T LittleEndian(const char* p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        v = static_cast<std::make_unsigned_t<T>>((v << 8) | static_cast<uint8_t>(p[i]));
    return static_cast<T>(v);
}
} // namespace

uint32_t TReader::ReadLength(qint64 UnitSize)
{
    const qint64 at = FPos;
    const auto length = LittleEndian<uint32_t>(Take(4));
    // Checked before anything is allocated: a length must fit in what is left.
    if (static_cast<qint64>(length) * UnitSize > FData.size() - FPos)
        Error(QStringLiteral("Length %1 exceeds the remaining %2 bytes")
                  .arg(length)
                  .arg(FData.size() - FPos),
              at);
    return length;
}

QByteArray TReader::ReadBytes(qint64 Count)
{
    return QByteArray(Take(Count), static_cast<qsizetype>(Count));
}

QByteArray TReader::ReadStr()
{
    const int length = ReadByte();
    return QByteArray(Take(length), length);
}

// --- values ---------------------------------------------------------------------------------

TValueType TReader::NextValue()
{
    const qint64 at = FPos;
    const TValueType t = ReadValue();
    FPos = at;
    return t;
}

TValueType TReader::ReadValue()
{
    const uint8_t b = ReadByte();
    if (b > MaxValueType) Error(QStringLiteral("Unknown value kind %1").arg(b), FPos - 1);
    return static_cast<TValueType>(b);
}

void TReader::CheckValue(TValueType Expected)
{
    const qint64 at = FPos;
    const TValueType t = ReadValue();
    if (t != Expected)
        Error(QStringLiteral("%1: %2 expected, %3 found")
                  .arg(InvalidValue, KindName(Expected), KindName(t)),
              at);
}

void TReader::ReadListBegin()
{
    CheckValue(TValueType::vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(TValueType::vaNull);
}

bool TReader::EndOfList()
{
    if (AtEnd()) Error(QStringLiteral("Unexpected end of form data (list not closed)"));
    return static_cast<uint8_t>(FData[FPos]) == 0;
}

int64_t TReader::ReadInt64()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaInt8: return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: return LittleEndian<int16_t>(Take(2));
    case TValueType::vaInt32: return LittleEndian<int32_t>(Take(4));
    case TValueType::vaInt64: return LittleEndian<int64_t>(Take(8));
    default: Error(QStringLiteral("%1: integer expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

int32_t TReader::ReadInteger()
{
    if (NextValue() == TValueType::vaInt64)
        Error(QStringLiteral("%1: 32-bit integer expected, vaInt64 found").arg(InvalidValue));
    return static_cast<int32_t>(ReadInt64());
}

double TReader::ReadFloat()
{
    const qint64 at = FPos;
    const TValueType t = NextValue();
    if (IsIntegerKind(t)) return static_cast<double>(ReadInt64());
    ReadValue();
    double value = 0;
    switch (t) {
    case TValueType::vaExtended: {
        TExtended e;
        std::memcpy(e.Bytes.data(), Take(10), 10);
        value = e.ToDouble();
        break;
    }
    case TValueType::vaDouble: value = std::bit_cast<double>(LittleEndian<uint64_t>(Take(8))); break;
    case TValueType::vaSingle: value = std::bit_cast<float>(LittleEndian<uint32_t>(Take(4))); break;
    default: Error(QStringLiteral("%1: float expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
    // Form values are finite; NaN and infinities (and extended values beyond the double range)
    // would poison the geometry that reads them.
    if (!std::isfinite(value)) Error(QStringLiteral("%1: float out of range").arg(InvalidValue), at);
    return value;
}

QString TReader::ReadString()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaString: {
        const int length = ReadByte();
        return QString::fromLatin1(Take(length), length);
    }
    case TValueType::vaLString: {
        const uint32_t length = ReadLength(1);
        return QString::fromLatin1(Take(length), static_cast<qsizetype>(length));
    }
    case TValueType::vaUTF8String: {
        const uint32_t length = ReadLength(1);
        return QString::fromUtf8(Take(length), static_cast<qsizetype>(length));
    }
    case TValueType::vaWString: {
        const uint32_t count = ReadLength(2);
        const char* p = Take(static_cast<qint64>(count) * 2);
        QString s(static_cast<qsizetype>(count), Qt::Uninitialized);
        for (uint32_t i = 0; i < count; ++i) s[i] = QChar(LittleEndian<uint16_t>(p + 2 * i));
        return s;
    }
    default: Error(QStringLiteral("%1: string expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

QString TReader::ReadIdent()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaIdent: return QString::fromLatin1(ReadStr());
    case TValueType::vaFalse: return QStringLiteral("False");
    case TValueType::vaTrue: return QStringLiteral("True");
    case TValueType::vaNil: return QStringLiteral("nil");
    case TValueType::vaNull: return QStringLiteral("Null");
    default: Error(QStringLiteral("%1: identifier expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

bool TReader::ReadBoolean()
{
    const qint64 at = FPos;
    const TValueType t = ReadValue();
    if (t == TValueType::vaTrue) return true;
    if (t == TValueType::vaFalse) return false;
    Error(QStringLiteral("%1: True or False expected, %2 found").arg(InvalidValue, KindName(t)), at);
}

QByteArray TReader::ReadBinary()
{
    CheckValue(TValueType::vaBinary);
    const uint32_t length = ReadLength(1);
    return QByteArray(Take(length), static_cast<qsizetype>(length));
}

QStringList TReader::ReadSet()
{
    CheckValue(TValueType::vaSet);
    QStringList members;
    for (QByteArray s = ReadStr(); !s.isEmpty(); s = ReadStr()) members << QString::fromLatin1(s);
    return members;
}

void TReader::SkipValue()
{
    DepthGuard guard(*this);
    const qint64 at = FPos;
    switch (ReadValue()) {
    case TValueType::vaNull: Error(QStringLiteral("%1: value expected, vaNull found").arg(InvalidValue), at);
    case TValueType::vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case TValueType::vaInt8: Take(1); break;
    case TValueType::vaInt16: Take(2); break;
    case TValueType::vaInt32: case TValueType::vaSingle: Take(4); break;
    case TValueType::vaInt64: case TValueType::vaCurrency: case TValueType::vaDate:
    case TValueType::vaDouble: Take(8); break;
    case TValueType::vaExtended: Take(10); break;
    case TValueType::vaString: case TValueType::vaIdent: Take(ReadByte()); break;
    case TValueType::vaLString: case TValueType::vaUTF8String: case TValueType::vaBinary:
        Take(ReadLength(1));
        break;
    case TValueType::vaWString: Take(static_cast<qint64>(ReadLength(2)) * 2); break;
    case TValueType::vaSet:
        while (!ReadStr().isEmpty()) {}
        break;
    case TValueType::vaFalse: case TValueType::vaTrue: case TValueType::vaNil: break;
    case TValueType::vaCollection:
        while (!EndOfList()) {
            if (IsIntegerKind(NextValue())) ReadInt64();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
}

// --- components -----------------------------------------------------------------------------

void TReader::ReadSignature()
{
    if (FData.size() - FPos < 4 || std::memcmp(FData.constData() + FPos, "TPF0", 4) != 0)
        Error(QStringLiteral("Invalid stream format: signature TPF0 expected"));
    FPos += 4;
}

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
        FPath.clear();
        FDepth = 0;
        throw;
    }
    for (TComponent* c : FLoaded) c->ExcludeState(csReading);
    for (TComponent* c : FLoaded) c->Loaded();
}

TComponent* TReader::ReadComponent(TComponent* Parent, TComponent* Existing)
{
    DepthGuard guard(*this);
    const qint64 at = FPos;
    const uint8_t flags = static_cast<uint8_t>(FData.size() > FPos ? FData[FPos] : 0);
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
    } catch (const Exception& e) {
        if (e.what() == FLastError) throw;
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
