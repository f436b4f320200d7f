/*
 * Walks a binary form stream once, recursively, and records the byte range of each component and
 * property instead of building objects. The nested calls share one reader, so each must leave it
 * just past what it scanned.
 */
#include "BinaryFormObjects.h"

#include <vistrel/stream/ValueReader.h>

namespace {

constexpr int MaxDepth = 256;

TBinaryProperty ScanProperty(TValueReader& In)
{
    TBinaryProperty property;
    property.Start = In.Position();
    property.Name = In.ReadStr();
    const TValueType kind = In.NextValue();
    if (kind == TValueType::vaIdent || kind == TValueType::vaNil) property.Ident = In.ReadIdentView().toByteArray();
    else In.SkipValue();
    property.End = In.Position();
    return property;
}

void ScanObject(TValueReader& In, int Depth, QList<TBinaryObjectSpan>& Out)
{
    // The limit keeps hostile nesting from exhausting the call stack.
    if (Depth > MaxDepth) In.Error(QStringLiteral("Form data nested too deeply"));
    TBinaryObjectSpan span;
    span.Depth = Depth;
    span.Start = In.Position();
    // The inherited / child position / inline prefix.
    if (!In.AtEnd() && (static_cast<uint8_t>(In.Data()[In.Position()]) & 0xF0) == 0xF0) {
        const uint8_t flags = static_cast<uint8_t>(In.ReadView(1)[0]);
        // With bit 2 set, a child position follows and must be skipped to reach the class name.
        if (flags & 2) In.ReadInt64();
    }
    span.ClassName = In.ReadStr();
    span.Name = In.ReadStr();
    span.PropertiesStart = In.Position();
    while (!In.EndOfList()) span.Properties << ScanProperty(In);
    span.PropertiesEnd = In.Position();
    In.ReadListEnd();
    // An index stays valid when the children's appends reallocate the list; a reference would not.
    const qsizetype index = Out.size();
    Out << span;
    while (!In.EndOfList()) ScanObject(In, Depth + 1, Out);
    In.ReadListEnd();
    Out[index].End = In.Position();
}

}  // namespace

QList<TBinaryObjectSpan> BinaryFormObjects(const QByteArray& Binary)
{
    TValueReader in(Binary);
    in.ReadSignature();
    QList<TBinaryObjectSpan> objects;
    ScanObject(in, 0, objects);
    return objects;
}
