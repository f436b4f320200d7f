#pragma once
// TWriter: writes a whole component tree to the binary form stream.
#include <vistrel/core/Filer.h>
#include <vistrel/stream/ValueWriter.h>

#include <QString>

class TCollection;
class TComponent;
class TPersistent;

/** The form writer: components, their stored published properties, events and custom
    properties, collections. */
class TWriter : public TValueWriter, public TFiler {
public:
    TWriter() = default;
    ~TWriter() override;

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

    QString FPrefix;      // "Picture." while a nested object's properties are written
    TComponent* FRoot = nullptr;
};
