#pragma once
// TWriter: writes the binary form stream, from single tagged values up to a whole component tree.
#include <vistrel/core/Filer.h>
#include "ValueType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class TCollection;
class TComponent;
class TPersistent;

/** Appends form data to an in-memory stream. */
class TWriter : public TFiler {
public:
    TWriter() = default;
    ~TWriter() override;

    /** The bytes written so far. */
    const QByteArray& Data() const { return FData; }
    qint64 Position() const { return FData.size(); }

    // --- single values -------------------------------------------------------------------
    void WriteValue(TValueType Value);
    void WriteListBegin();
    void WriteListEnd();
    /** The smallest of vaInt8/16/32/64 that holds Value. */
    void WriteInteger(int64_t Value);
    /** vaExtended, converted exactly from the double. */
    void WriteFloat(double Value);
    /** vaString (up to 255 chars) or vaLString when every char is ASCII, else vaWString. */
    void WriteString(const QString& Value);
    /** vaIdent; an identifier is at most 255 bytes. */
    void WriteIdent(const QString& Value);
    void WriteBoolean(bool Value);
    void WriteBinary(const QByteArray& Value);
    /** vaSet with these member identifiers. */
    void WriteSet(const QStringList& Members);
    void WriteNil();
    /** A length-prefixed short string without a kind byte (at most 255 bytes). */
    void WriteStr(const QByteArray& Value);
    /** Raw bytes, no kind byte. */
    void WriteBuffer(const void* Data, qint64 Count);

    // --- components and properties ---------------------------------------------------------
    void WriteSignature();
    /** Writes a whole form: signature, Root's properties, then its children (GetChildren). */
    void WriteRootComponent(TComponent* Root);
    void WriteComponent(TComponent* Component);
    /** Writes Instance's stored published properties, its events and its custom properties
        (not the terminating vaNull). */
    void WriteProperties(TPersistent* Instance);
    /** A vaCollection of Collection's items. */
    void WriteCollection(TCollection* Collection);

    // --- TFiler -----------------------------------------------------------------------------
    void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData,
                              BinaryWriteProc WriteData, bool HasData) override;

private:
    void WritePropertyName(const QString& Name);
    void WritePublished(TPersistent* Instance);
    void WriteEvents(TPersistent* Instance);

    QByteArray FData;
    QString FPrefix;      // "Picture." while a nested object's properties are written
    TComponent* FRoot = nullptr;
};
