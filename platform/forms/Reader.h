#pragma once
// TReader: reads the binary form stream, from single tagged values up to a whole component tree.
#include <vistrel/core/Filer.h>
#include "ValueType.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class TCollection;
class TComponent;
class TPersistent;
struct QMetaObject;

/** Bounds-checked reader over one form stream held in memory. Every malformed input raises
    EReadError naming what was wrong, the property path being read and the byte offset. */
class TReader : public TFiler {
public:
    explicit TReader(const QByteArray& Data);
    ~TReader() override;

    // --- single values -------------------------------------------------------------------
    /** The next value's kind, not consumed. */
    TValueType NextValue();
    /** Consumes and returns a kind byte; a byte that is no kind raises. */
    TValueType ReadValue();
    /** Consumes a kind byte that must be Expected, else "Invalid property value". */
    void CheckValue(TValueType Expected);
    void ReadListBegin();
    void ReadListEnd();
    /** True when the next byte ends the current list (vaNull), not consumed. */
    bool EndOfList();
    /** vaInt8/16/32; anything else is "Invalid property value". */
    int32_t ReadInteger();
    /** Any integer kind, vaInt64 included. */
    int64_t ReadInt64();
    /** vaExtended (rounded to the nearest double), vaDouble, vaSingle and the integer kinds. */
    double ReadFloat();
    /** vaString and vaLString (bytes as Latin-1), vaWString (UTF-16), vaUTF8String. */
    QString ReadString();
    QString ReadIdent();
    bool ReadBoolean();
    QByteArray ReadBinary();
    /** The member identifiers of a vaSet. */
    QStringList ReadSet();
    /** Skips one value of any kind, nested lists and collections included. */
    void SkipValue();
    /** A length-prefixed short string without a kind byte (class, component and property names). */
    QByteArray ReadStr();
    /** Count raw bytes (a value's payload), bounds-checked. */
    QByteArray ReadBytes(qint64 Count);
    /** The 32-bit length of a long string, wide string or binary value; a length whose
        UnitSize-byte units do not fit in what is left raises before anything is allocated. */
    uint32_t ReadLength(qint64 UnitSize);

    /** Offset of the next unread byte. */
    qint64 Position() const { return FPos; }
    bool AtEnd() const { return FPos >= FData.size(); }
    const QByteArray& Data() const { return FData; }

    // --- components and properties ---------------------------------------------------------
    /** Reads the "TPF0" signature. */
    void ReadSignature();
    /** Reads a whole form into Root: signature, Root's properties, its children (created by
        class name, owned by Root), then resolves references and runs Loaded on every
        component read, in reading order. The stream's class must be Root's class. */
    void ReadRootComponent(TComponent* Root);
    /** Reads a property list up to its vaNull into Instance. */
    void ReadProperties(TPersistent* Instance);
    /** Reads a vaCollection into Collection, replacing its items. */
    void ReadCollection(TCollection* Collection);

    /** Where the reader is, as "Form1.Vistrel1.HotSpots[2].PolyPoints". */
    QString PropertyPath() const;
    /** Raises EReadError with Message, the property path and the current offset. */
    [[noreturn]] void Error(const QString& Message) const;
    [[noreturn]] void Error(const QString& Message, qint64 Offset) const;

    // --- TFiler -----------------------------------------------------------------------------
    void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData,
                              BinaryWriteProc WriteData, bool HasData) override;

private:
    struct Fixup {
        TPersistent* Instance;
        int PropertyIndex;
        QString ComponentName;
        QString Path;
        qint64 Offset;
    };

    const char* Take(qint64 Count);
    uint8_t ReadByte();
    QString ReadPropertyName();
    void ReadProperty(TPersistent* Instance);
    bool ReadPublished(TPersistent* Instance, const QString& Name);
    bool ReadNested(TPersistent* Instance, const QString& Name);
    bool ReadCustom(TPersistent* Instance, const QString& Name);
    bool ReadEvent(TPersistent* Instance, const QString& Name);
    TComponent* ReadComponent(TComponent* Owner, TComponent* Existing);
    void ResolveFixups();
    void ReadPropertyValue(TPersistent* Instance, const class TPublishedProperty& Property);
    int64_t ReadIntegerIdent(const class TPublishedProperty& Property);
    void Enter();
    void Leave() { --FDepth; }
    class DepthGuard;

    QByteArray FData;
    qint64 FPos = 0;
    QStringList FPath;
    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FLoaded;
    std::vector<Fixup> FFixups;
    // The custom property being looked for by the current DefineProperties pass.
    QString FCustomName;
    bool FCustomFound = false;
    int FDepth = 0;
    // The text of the last error this reader raised, so that rethrowing adds no second location.
    mutable std::string FLastError;
};
