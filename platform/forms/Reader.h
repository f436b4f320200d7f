#pragma once
// TReader: reads a whole component tree from the binary form stream.
#include <vistrel/core/Filer.h>
#include <vistrel/stream/ValueReader.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TCollection;
class TComponent;
class TPersistent;
class TPublishedClass;
struct QMetaObject;
struct TPublishedEntry;

/** The form reader: components, their published, event and custom properties, collections, and
    the references resolved once the whole form is read. Errors name the property path and the
    byte offset as TValueReader's do. */
class TReader : public TValueReader, public TFiler {
public:
    explicit TReader(const QByteArray& Data);
    ~TReader() override;

    /** Reads a whole form into Root: signature, Root's properties, its children (created by
        class name, owned by Root), then resolves references and runs Loaded on every
        component read, in reading order. The stream's class must be Root's class. */
    void ReadRootComponent(TComponent* Root);
    /** Reads a property list up to its vaNull into Instance. */
    void ReadProperties(TPersistent* Instance);
    /** Reads a vaCollection into Collection, replacing its items. */
    void ReadCollection(TCollection* Collection);

    /** Data lies in a mapping of a file: what has been read is handed back to the system
        after each collection and binary value, so that reading a large form file holds little
        more of it than the part being read. */
    void SetReadsFileMapping(bool Value) { FReadsFileMapping = Value; }
    bool ReadsFileMapping() const override { return FReadsFileMapping; }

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

    /** Where one object's property list has got to. */
    struct TListPlace {
        std::size_t Next = 0;    // where the lookup of the next property starts (TPublishedClass::Find)
        QByteArrayView Custom;   // the object's first custom property read, a view of the data
    };
    void ReadProperty(TPersistent* Instance, const TPublishedClass& Published, TListPlace& Place);
    TPersistent* NestedObject(TPersistent* Instance, const TPublishedClass& Published,
                              QByteArrayView Name, qint64 At);
    bool ReadCustom(TPersistent* Instance, const QString& Name);
    /** Whether a DefineProperties name is the custom property being looked for. */
    bool SameCustomName(const QString& Name) const;
    bool ReadEvent(TPersistent* Instance, const TPublishedClass& Published, const QString& Name);
    TComponent* ReadComponent(TComponent* Owner, TComponent* Existing);
    void ResolveFixups();
    void ReadPropertyValue(TPersistent* Instance, const TPublishedEntry& Entry);
    void ReadIntegerProperty(TPersistent* Instance, const TPublishedEntry& Entry);
    int ReadEnumeration(const TPublishedEntry& Entry);
    int ReadSetBits(const TPublishedEntry& Entry);
    void ReadComponentReference(TPersistent* Instance, const TPublishedEntry& Entry);
    int64_t ReadIntegerIdent(const TPublishedEntry& Entry);

    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FLoaded;
    std::vector<Fixup> FFixups;
    // The custom property being looked for by the current DefineProperties pass.
    QString FCustomName;
    bool FCustomFound = false;
    // Identifiers already turned into integers by their type's mapping (a form names the same
    // few colours thousands of times); a few, so that finding one stays cheap.
    struct TKnownIdent {
        const void* Mapping;
        QByteArrayView Ident;  // a view of the data
        int64_t Value;
    };
    static constexpr std::size_t MaxKnownIdents = 32;
    std::vector<TKnownIdent> FKnownIdents;
    /** With a file mapping: releases what was read since the last release. */
    void ReleaseRead();
    static constexpr qint64 ReleaseStep = 1 << 20;
    bool FReadsFileMapping = false;
    qint64 FReleasedTo = 0;
};
