#include "PropertyWriter.h"

#include <vistrel/core/Persistent.h>

#include <cstring>

namespace {

// The integer types WriteInteger fills: the plain ones a form stores as numbers and any
// enumeration (a Q_ENUM, or a type such as TColor with a fixed underlying integer).
bool IsIntegerType(QMetaType Type, bool& Unsigned)
{
    switch (Type.id()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::SChar: case QMetaType::Long:
    case QMetaType::LongLong:
        Unsigned = false;
        return true;
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::ULong:
    case QMetaType::ULongLong:
        Unsigned = true;
        return true;
    default: break;
    }
    if (!(Type.flags() & QMetaType::IsEnumeration)) return false;
    Unsigned = Type.flags() & QMetaType::IsUnsignedEnumeration;
    return true;
}

} // namespace

TPropertyWriter::TPropertyWriter(const QMetaProperty& Property)
    : FEnclosing(Property.enclosingMetaObject()),
      FRelativeIndex(Property.propertyIndex() - FEnclosing->propertyOffset()),
      FAbsoluteIndex(Property.propertyIndex())
{
    const QMetaType type = Property.metaType();
    const qsizetype size = type.sizeOf();
    if ((size == 1 || size == 2 || size == 4 || size == 8) && IsIntegerType(type, FUnsigned))
        FIntegerSize = static_cast<int>(size);
}

void TPropertyWriter::Write(TPersistent* Instance, void* Value) const
{
    // The arguments QMetaProperty::write passes: the value, its variant (unused by moc's
    // code), the status and the interception flags.
    int status = -1;
    int flags = 0;
    void* argv[] = {Value, nullptr, &status, &flags};
    if (QObject* object = Instance->AsQObject())
        QMetaObject::metacall(object, QMetaObject::WriteProperty, FAbsoluteIndex, argv);
    else
        FEnclosing->d.static_metacall(static_cast<QObject*>(Instance->MetaInstance()),
                                      QMetaObject::WriteProperty, FRelativeIndex, argv);
}

bool TPropertyWriter::Fits(int64_t Value) const
{
    // The round trip through the type that the variant conversion checks: a 64-bit type
    // takes every value back unchanged, unsigned ones included.
    if (FIntegerSize == 8) return true;
    const int bits = FIntegerSize * 8;
    if (FUnsigned) return Value >= 0 && Value < (int64_t{1} << bits);
    return Value >= -(int64_t{1} << (bits - 1)) && Value < (int64_t{1} << (bits - 1));
}

void TPropertyWriter::WriteInteger(TPersistent* Instance, int64_t Value) const
{
    alignas(8) unsigned char bytes[8] = {};
    switch (FIntegerSize) {
    case 1: bytes[0] = static_cast<uint8_t>(Value); break;
    case 2: { const auto v = static_cast<uint16_t>(Value); std::memcpy(bytes, &v, 2); break; }
    case 4: { const auto v = static_cast<uint32_t>(Value); std::memcpy(bytes, &v, 4); break; }
    default: std::memcpy(bytes, &Value, 8); break;
    }
    Write(Instance, bytes);
}
