/*
 * Writes a component tree as the binary form data that TReader reads back. WriteComponent emits
 * class name, name and a property list, then recurses into the children; a property list consists
 * of stored published properties, assigned events and custom properties. FPrefix holds the dotted
 * path of the nested object being written and goes in front of property names, so code that
 * changes it puts it back afterwards. FRoot is what components are asked for their children with.
 * A name is followed at once by its value, which is why cases that may write nothing or throw
 * decide that before writing the name.
 */
#include "Writer.h"

#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/core/Component.h>
#include <vistrel/core/Exceptions.h>
#include "IntegerIdents.h"
#include "PublishedProperty.h"

#include <QMetaEnum>

TWriter::~TWriter() = default;

void TWriter::WriteRootComponent(TComponent* Root)
{
    FRoot = Root;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component)
{
    // Marks the component as being written until the function is left, its children included; the
    // guard's destructor clears the mark on exceptions too.
    Component->IncludeState(csWriting);
    struct ClearWriting {
        TComponent* C;
        ~ClearWriting() { C->ExcludeState(csWriting); }
    } clear{Component};
    // When called without WriteRootComponent, the first component serves as the root.
    if (!FRoot) FRoot = Component;
    WriteStr(QByteArray(Component->ClassName()));
    WriteStr(Component->Name().toLatin1());
    WriteProperties(Component);
    // Ends the properties; the second list end below ends the children. A component without
    // children therefore finishes with two in a row.
    WriteListEnd();
    Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
    WriteListEnd();
}

// Leaves the end marker to the caller, as both WriteComponent and WriteCollection write it
// themselves.
void TWriter::WriteProperties(TPersistent* Instance)
{
    WritePublished(Instance);
    WriteEvents(Instance);
    Instance->DefineProperties(*this);
}

void TWriter::WriteCollection(TCollection* Collection)
{
    WriteValue(TValueType::vaCollection);
    const QString savedPrefix = FPrefix;
    // Item properties are named relative to the item. In a collection reached through "Header." an
    // item writes "Width", not "Header.Width", because the reader starts afresh at each item.
    FPrefix.clear();
    for (int i = 0; i < Collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(Collection->GetItem(i));
        WriteListEnd();
    }
    FPrefix = savedPrefix;
    WriteListEnd();
}

// With FPrefix "Picture." the name "Data" goes out as "Picture.Data".
void TWriter::WritePropertyName(const QString& Name)
{
    WriteStr((FPrefix + Name).toLatin1());
}

void TWriter::WritePublished(TPersistent* Instance)
{
    for (const TPublishedProperty& p : TPublishedProperty::List(Instance)) {
        if (!p.IsStored()) continue;
        const QVariant value = p.Value();
        switch (p.Kind()) {
        // A nested object writes no value of its own, just its properties under a longer prefix,
        // and a null one leaves no trace. Its events are not written.
        case TPropertyKind::Persistent: {
            TPersistent* nested = p.ObjectValue();
            if (!nested) break;
            // An object that holds itself (directly or not) would nest forever.
            if (FPrefix.count(QLatin1Char('.')) >= 32)
                throw EFilerError(QStringLiteral("Nested objects too deep at %1%2").arg(FPrefix, p.Name()));
            const QString savedPrefix = FPrefix;
            FPrefix += p.Name() + QLatin1Char('.');
            WritePublished(nested);
            nested->DefineProperties(*this);
            FPrefix = savedPrefix;
            break;
        }
        case TPropertyKind::Collection:
            // A null collection is skipped together with its name.
            if (auto* collection = static_cast<TCollection*>(p.ObjectValue())) {
                WritePropertyName(p.Name());
                WriteCollection(collection);
            }
            break;
        // References travel by name, and an empty one is written as nil so that reading clears the
        // property.
        case TPropertyKind::Component:
            WritePropertyName(p.Name());
            if (TComponent* target = p.ComponentValue())
                WriteIdent(target->Name());
            else
                WriteNil();
            break;
        case TPropertyKind::Boolean:
            WritePropertyName(p.Name());
            WriteBoolean(value.toBool());
            break;
        case TPropertyKind::Integer:
            WritePropertyName(p.Name());
            WriteInteger(value.toLongLong());
            break;
        case TPropertyKind::IntegerIdent: {
            WritePropertyName(p.Name());
            const auto* mapping = TIntegerIdents::Find(p.Meta().metaType());
            if (auto ident = mapping->ToIdent(value.toLongLong()))
                WriteIdent(*ident);
            else
                WriteInteger(value.toLongLong());
            break;
        }
        case TPropertyKind::Float:
            WritePropertyName(p.Name());
            WriteFloat(value.toDouble());
            break;
        case TPropertyKind::String:
            WritePropertyName(p.Name());
            WriteString(value.toString());
            break;
        case TPropertyKind::Binary:
            WritePropertyName(p.Name());
            WriteBinary(value.toByteArray());
            break;
        case TPropertyKind::Enumeration: {
            const QMetaEnum e = p.Meta().enumerator();
            // The reader accepts an enumeration by identifier alone, so a value without a key
            // stops the writing here.
            const char* key = e.valueToKey(value.toInt());
            if (!key)
                throw EFilerError(QStringLiteral("Property %1 holds %2, which %3 does not name")
                                      .arg(p.Name())
                                      .arg(value.toInt())
                                      .arg(QLatin1String(e.name())));
            WritePropertyName(p.Name());
            WriteIdent(QLatin1String(key));
            break;
        }
        case TPropertyKind::Set: {
            const QMetaEnum e = p.Meta().enumerator();
            const int bits = value.toInt();
            QStringList members;
            for (int i = 0; i < e.keyCount(); ++i) {
                const int v = e.value(i);
                // Takes just the keys that stand for one bit. With A=1, B=2, AB=3 and C=4, the
                // value 5 is written as A and C; zero keys and combinations such as AB are left
                // out.
                if (v != 0 && std::has_single_bit(static_cast<unsigned>(v)) && (bits & v) == v)
                    members << QLatin1String(e.key(i));
            }
            WritePropertyName(p.Name());
            WriteSet(members);
            break;
        }
        case TPropertyKind::Unsupported:
            throw EFilerError(QStringLiteral("Property %1 of type %2 cannot be written to form data")
                                  .arg(p.Name(), QLatin1String(p.Meta().metaType().name())));
        }
    }
}

void TWriter::WriteEvents(TPersistent* Instance)
{
    auto* component = dynamic_cast<TComponent*>(Instance);
    if (!component) return;
    for (const QString& event : component->EventNames()) {
        const QString handler = component->EventHandlerName(event);
        // An event without a handler is omitted, not written as nil.
        if (handler.isEmpty()) continue;
        WritePropertyName(event);
        WriteIdent(handler);
    }
}

// Called back from an object's DefineProperties. WriteData has to write what the matching ReadData
// consumes, since the next property name follows directly.
void TWriter::DefineProperty(const QString& Name, ReaderProc, WriterProc WriteData, bool HasData)
{
    if (!HasData || !WriteData) return;
    WritePropertyName(Name);
    WriteData(*this);
}

void TWriter::DefineBinaryProperty(const QString& Name, BinaryReadProc, BinaryWriteProc WriteData,
                                   bool HasData)
{
    if (!HasData || !WriteData) return;
    WritePropertyName(Name);
    // WriteData just returns the bytes; the binary value around them is written here.
    WriteBinary(WriteData());
}
