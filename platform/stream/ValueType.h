#pragma once
// The tags of the binary form stream: one byte before every value says what follows.
#include <cstdint>

enum class TValueType : uint8_t {
    vaNull = 0,     // end of a list, a property list or a collection
    vaList,         // values up to vaNull
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,     // 80-bit extended float, 10 bytes little-endian
    vaString,       // length byte + bytes
    vaIdent,        // length byte + bytes
    vaFalse,
    vaTrue,
    vaBinary,       // 32-bit length + bytes
    vaSet,          // identifiers (length byte + bytes) up to an empty one
    vaLString,      // 32-bit length + bytes
    vaNil,
    vaCollection,   // items (optional integer index, vaList, properties, vaNull) up to vaNull
    vaSingle,       // 32-bit float
    vaCurrency,     // 64-bit integer scaled by 10000
    vaDate,         // 64-bit float
    vaWString,      // 32-bit count + UTF-16LE code units
    vaInt64,
    vaUTF8String,   // 32-bit length + UTF-8 bytes
    vaDouble,       // 64-bit float
};

/** The highest tag the stream knows; larger bytes are not value kinds. */
constexpr uint8_t MaxValueType = static_cast<uint8_t>(TValueType::vaDouble);

/** The tag's name ("vaInt8"), or "#n" for a byte that is not a value kind. */
const char* ValueTypeName(uint8_t Tag);

/** True for vaInt8, vaInt16, vaInt32 and vaInt64. */
constexpr bool IsIntegerKind(TValueType Tag)
{
    return Tag == TValueType::vaInt8 || Tag == TValueType::vaInt16 || Tag == TValueType::vaInt32 ||
           Tag == TValueType::vaInt64;
}
