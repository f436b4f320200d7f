/*
 * Rebuilds one component's stretch of a binary form stream from its header, property values and
 * tail, each cut out by span offsets. The constructor sorts the properties into kept ones and ones
 * set aside; AppendRemaining or InPlaceLead gives out the kept part for reading. Splice takes the
 * component back as written, chooses for each property between the stream's bytes and the written
 * ones, and puts the properties set aside in their places again. The state is fixed at
 * construction, so FSpan's offsets go on describing FSource.
 */
#include "PreservedObjectBytes.h"

namespace {

// The result is a view into Data, which must outlive it. From and To must lie within Data, and
// From must not exceed To.
QByteArrayView Bytes(const QByteArray& Data, qint64 From, qint64 To)
{
    return QByteArrayView(Data).sliced(From, To - From);
}

QByteArrayView Header(const QByteArray& Data, const TBinaryObjectSpan& Span)
{
    return Bytes(Data, Span.Start, Span.PropertiesStart);
}

// The null closing the properties, the children and the null closing them.
QByteArrayView Tail(const QByteArray& Data, const TBinaryObjectSpan& Span)
{
    return Bytes(Data, Span.PropertiesEnd, Span.End);
}

QByteArrayView Value(const QByteArray& Data, const TBinaryProperty& Property)
{
    return Bytes(Data, Property.Start, Property.End);
}

// The pointer leads into Span's own list and holds only while that list is unchanged. Of several
// properties with one name the first is found.
const TBinaryProperty* Find(const TBinaryObjectSpan& Span, const QByteArray& Name)
{
    for (const TBinaryProperty& p : Span.Properties)
        if (p.Name == Name) return &p;
    return nullptr;
}

// Only the bytes count, not where they lie: a component at 100 to 140 in one stream can equal one
// at 0 to 40 in another.
bool SameComponent(const TPreservedObjectBytes::TWritten& A, const TPreservedObjectBytes::TWritten& B)
{
    return Bytes(A.Data, A.Span.Start, A.Span.End) == Bytes(B.Data, B.Span.Start, B.Span.End);
}

}  // namespace

TPreservedObjectBytes::TPreservedObjectBytes(const QByteArray& Source, const TBinaryObjectSpan& Span,
                                             const TSetAside& SetAside)
    : FSource(Source), FSpan(Span)
{
    for (const TBinaryProperty& p : Span.Properties) {
        if (SetAside(QString::fromLatin1(p.Name), QString::fromLatin1(p.Ident))) {
            FAside << TAside{p, {}};
            FAsideNames.insert(p.Name);
            continue;
        }
        FKept << p;
        // A kept property follows every property set aside before it. With A, b, c, D, e in the
        // stream and A and D set aside, A gets b, c, e and D gets only e.
        for (TAside& aside : FAside) aside.Followers << p.Name;
    }
}

qint64 TPreservedObjectBytes::RemainingSize() const
{
    // Must match what AppendRemaining adds: a header of 20 bytes, kept properties of 10 and 5 and
    // a tail of 2 give 37.
    qint64 size = (FSpan.PropertiesStart - FSpan.Start) + (FSpan.End - FSpan.PropertiesEnd);
    for (const TBinaryProperty& p : FKept) size += p.End - p.Start;
    return size;
}

qint64 TPreservedObjectBytes::InPlaceFrom() const
{
    // After the last property set aside nothing is missing, so the stream can be read as it stands
    // from there. With a header at 0 to 20, b at 20 to 30, A set aside at 30 to 50 and c at 50 to
    // 60, this is 50, and the lead is the header and b.
    return FAside.isEmpty() ? FSpan.PropertiesStart : FAside.last().Property.End;
}

QByteArray TPreservedObjectBytes::InPlaceLead() const
{
    QByteArray lead = Header(FSource, FSpan).toByteArray();
    const qint64 from = InPlaceFrom();
    // Kept properties from this offset on are read in place; in the lead too they would come
    // twice.
    for (const TBinaryProperty& p : FKept)
        if (p.Start < from) lead += Value(FSource, p);
    return lead;
}

void TPreservedObjectBytes::AppendRemaining(QByteArray& Out) const
{
    Out += Header(FSource, FSpan);
    for (const TBinaryProperty& p : FKept) Out += Value(FSource, p);
    Out += Tail(FSource, FSpan);
}

bool TPreservedObjectBytes::IsAsRead(const TWritten& Written) const
{
    const QList<TBinaryProperty>& written = Written.Span.Properties;
    // The sizes are compared first, so the loop below can index both lists alike. Order counts:
    // the same properties in another order are not as read.
    if (written.size() != FKept.size() || Header(Written.Data, Written.Span) != Header(FSource, FSpan) ||
        Tail(Written.Data, Written.Span) != Tail(FSource, FSpan))
        return false;
    for (qsizetype i = 0; i < written.size(); ++i)
        if (Value(Written.Data, written[i]) != Value(FSource, FKept[i])) return false;
    return true;
}

QByteArray TPreservedObjectBytes::Splice(const TWritten& Written, const TWritten* Baseline) const
{
    const QByteArray component = Restore(Written, Baseline);
    QByteArray out;
    // The old component's length goes out and the new one's comes in: a stream of 1000 bytes whose
    // component grows from 200 to 230 needs 1030.
    out.reserve(FSource.size() - (FSpan.End - FSpan.Start) + component.size());
    out += Bytes(FSource, 0, FSpan.Start);
    out += component;
    out += Bytes(FSource, FSpan.End, FSource.size());
    return out;
}

QByteArray TPreservedObjectBytes::Restore(const TWritten& Written, const TWritten* Baseline) const
{
    // The stream's stretch still holds the properties set aside, so nothing is put back here. The
    // baseline catches an unedited component that the writer encodes otherwise than the stream
    // did.
    if (IsAsRead(Written) || (Baseline && SameComponent(Written, *Baseline)))
        return Bytes(FSource, FSpan.Start, FSpan.End).toByteArray();
    // Every property written as right after reading takes the stream's own bytes instead; the
    // properties set aside give way to the stream's (a default written again among them).
    QList<QByteArrayView> names, values;
    for (const TBinaryProperty& p : Written.Span.Properties) {
        if (FAsideNames.contains(p.Name)) continue;
        const QByteArrayView written = Value(Written.Data, p);
        const TBinaryProperty* original = Find(FSpan, p.Name);
        const TBinaryProperty* baseline = Baseline ? Find(Baseline->Span, p.Name) : nullptr;
        // If the stream has a value in 3 bytes and the writer gave the same 2 bytes after reading
        // and now, the 3 go back. A property missing from the stream or the baseline keeps its
        // written bytes.
        const bool unchanged = original && baseline && Value(Baseline->Data, *baseline) == written;
        names << p.Name;
        values << (unchanged ? Value(FSource, *original) : written);
    }
    return PutAsideBack(Written, names, values);
}

QByteArray TPreservedObjectBytes::PutAsideBack(const TWritten& Written, QList<QByteArrayView> Names,
                                               QList<QByteArrayView> Values) const
{
    // Going in stream order keeps neighbours in order: with A and B set aside before c, A goes in
    // front of c, then B in front of c and so after A. With no follower written, each goes to the
    // end.
    for (const TAside& aside : FAside) {
        // Properties are written in a fixed order: the first follower still written marks the
        // place.
        qsizetype at = Names.size();
        for (const QByteArray& follower : aside.Followers)
            if (const qsizetype i = Names.indexOf(QByteArrayView(follower)); i >= 0) {
                at = i;
                break;
            }
        // Both lists grow at the same index, so a name found for a later property still marks its
        // value's place.
        Names.insert(at, aside.Property.Name);
        Values.insert(at, Value(FSource, aside.Property));
    }
    // Header and tail are the written ones, so edits to the children are kept.
    QByteArray out(Header(Written.Data, Written.Span).toByteArray());
    for (const QByteArrayView value : Values) out += value;
    out += Tail(Written.Data, Written.Span);
    return out;
}
