/*
 * Turns a tag byte into a printable name, from a table that must keep the enum's order.
 */
#include "ValueType.h"

#include <array>
#include <cstdio>

const char* ValueTypeName(uint8_t Tag)
{
    static constexpr std::array<const char*, MaxValueType + 1> names = {
        "vaNull", "vaList", "vaInt8", "vaInt16", "vaInt32", "vaExtended", "vaString",
        "vaIdent", "vaFalse", "vaTrue", "vaBinary", "vaSet", "vaLString", "vaNil",
        "vaCollection", "vaSingle", "vaCurrency", "vaDate", "vaWString", "vaInt64",
        "vaUTF8String", "vaDouble"};
    if (Tag <= MaxValueType) return names[Tag];
    // One buffer per thread: the next unknown tag overwrites it, so copy the text first.
    static thread_local char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%u", Tag);
    return buffer;
}
