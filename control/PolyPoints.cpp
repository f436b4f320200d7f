#include "PolyPoints.h"

#include "HotSpotShape.h"
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>

namespace {
// One coordinate, of any number type the list may hold.
double ReadCoordinate(TReader& Reader, const QString& Invalid)
{
    const TValueType kind = Reader.NextValue();
    switch (kind) {
    case TValueType::vaExtended:
    case TValueType::vaDouble:
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return Reader.ReadFloat();
    default: break;
    }
    Reader.Error(Invalid.arg(QStringLiteral("coordinate expected, %1 found")
                                 .arg(QLatin1String(ValueTypeName(static_cast<uint8_t>(kind))))));
}
}  // namespace

void WritePolyPoints(TWriter& Writer, const THotSpotShape& Shape)
{
    Writer.WriteListBegin();
    Writer.WriteInteger(static_cast<int64_t>(Shape.Points().size()));
    Writer.WriteInteger(Shape.Angle());
    for (const QPointF& p : Shape.Points()) {
        Writer.WriteFloat(p.x());
        Writer.WriteFloat(p.y());
    }
    Writer.WriteListEnd();
}

void ReadPolyPoints(TReader& Reader, THotSpotShape& Shape)
{
    const QString invalid = QStringLiteral("Invalid property value: PolyPoints %1");
    if (Reader.NextValue() != TValueType::vaList)
        Reader.Error(invalid.arg(QStringLiteral("is not a list")));
    Reader.ReadListBegin();
    const int32_t count = Reader.ReadInteger();
    const int32_t angle = Reader.ReadInteger();
    TPoints points;
    if (count > 0) {
        // Every coordinate takes at least two bytes: refuse a count the data cannot hold
        // before allocating for it.
        if (int64_t{count} * 4 > Reader.Data().size() - Reader.Position())
            Reader.Error(invalid.arg(QStringLiteral("promises %1 vertices, more than the data holds").arg(count)));
        points.resize(static_cast<std::size_t>(count));
        for (QPointF& p : points) {
            const double x = ReadCoordinate(Reader, invalid);
            p = QPointF(x, ReadCoordinate(Reader, invalid));
        }
    }
    if (!Reader.EndOfList())
        Reader.Error(invalid.arg(QStringLiteral("holds more than %1 vertices").arg(std::max(count, 0))));
    Reader.ReadListEnd();
    // Applied only once the whole list has been read, so a bad list leaves the outline alone.
    Shape.Restore(angle, std::move(points));
}
