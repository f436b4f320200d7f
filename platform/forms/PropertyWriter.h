#pragma once
// TPropertyWriter: calls a published property's setter with a value of its own type.
#include <QMetaProperty>
#include <cstdint>

class TPersistent;

/** One property's setter, reached through the meta-object's write call with a value already of
    the property's type: no QVariant and no conversion, for the form reader's common kinds. */
class TPropertyWriter {
public:
    explicit TPropertyWriter(const QMetaProperty& Property);

    /** Value points at a value of exactly the property's meta-type. */
    void Write(TPersistent* Instance, void* Value) const;
    /** Whether the property's type is an integer or enumeration WriteInteger can fill. */
    bool TakesInteger() const { return FIntegerSize != 0; }
    /** Whether Value survives the trip through the property's integer type unchanged. */
    bool Fits(int64_t Value) const;
    /** Writes Value cut to the property's integer type, as a meta-type conversion would. */
    void WriteInteger(TPersistent* Instance, int64_t Value) const;

private:
    const QMetaObject* FEnclosing;
    int FRelativeIndex;
    int FAbsoluteIndex;
    int FIntegerSize = 0;
    bool FUnsigned = false;
};
