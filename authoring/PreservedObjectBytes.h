#pragma once
// One component of a binary form stream kept as the stream had it, so that writing it again
// changes only what was edited.
#include "BinaryFormObjects.h"

#include <QByteArray>
#include <QSet>
#include <functional>

/** A component's bytes in the stream it came from. Some of its properties are set aside: nobody
    here reads them, and they go back where they stood. A property whose written bytes are what
    they were right after reading keeps the stream's own bytes (a picture stays in the file's
    encoding), and a component written as it was read gives back the stream unchanged. */
class TPreservedObjectBytes {
public:
    /** Tells whether the component's own property Name, whose value the text notation spells
        Value (empty unless an identifier), is set aside. */
    using TSetAside = std::function<bool(const QString& Name, const QString& Value)>;

    /** A component written out: the stream holding it and where it lies there. */
    struct TWritten {
        QByteArray Data;
        TBinaryObjectSpan Span;
    };

    /** Source: the whole stream (shared, not copied); Span: the component in it. */
    TPreservedObjectBytes(const QByteArray& Source, const TBinaryObjectSpan& Span, const TSetAside& SetAside);

    /** Where the component without the properties set aside lies in the stream as it is: from
        this offset to the component's end, with InPlaceLead before it. */
    qint64 InPlaceFrom() const;
    /** The component's header and its properties before InPlaceFrom that are not set aside. */
    QByteArray InPlaceLead() const;
    /** The component without the properties set aside (to be read), appended to Out. */
    void AppendRemaining(QByteArray& Out) const;
    qint64 RemainingSize() const;
    /** Whether Written is byte for byte the component that was read; Splice needs no baseline
        then. */
    bool IsAsRead(const TWritten& Written) const;
    /** The stream with the component replaced by Written. Baseline, the component as written
        right after it was read, is needed unless IsAsRead(Written). */
    QByteArray Splice(const TWritten& Written, const TWritten* Baseline) const;

private:
    struct TAside {
        TBinaryProperty Property;
        QList<QByteArray> Followers;  // the properties after it that stayed, in order
    };
    QByteArray Restore(const TWritten& Written, const TWritten* Baseline) const;
    QByteArray PutAsideBack(const TWritten& Written, QList<QByteArrayView> Names, QList<QByteArrayView> Values) const;

    QByteArray FSource;
    TBinaryObjectSpan FSpan;
    QList<TBinaryProperty> FKept;
    QList<TAside> FAside;
    QSet<QByteArray> FAsideNames;
};
