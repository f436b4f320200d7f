#pragma once
// Components of a binary form stream found where their bytes lie, so that one of them can be
// read, written again and put back without the others passing through text or the reader.
#include <QByteArray>
#include <QList>

/** One property of a component: its name and where its bytes (name and value) lie. */
struct TBinaryProperty {
    QByteArray Name;
    qint64 Start = 0;
    qint64 End = 0;
    QByteArray Ident;  // the value as the text notation spells it when it is an identifier
};

/** Where one component's bytes lie in a binary form stream. */
struct TBinaryObjectSpan {
    QByteArray Name;
    QByteArray ClassName;
    int Depth = 0;               // 0 for the root
    qint64 Start = 0;            // its prefix byte, or its class name
    qint64 PropertiesStart = 0;  // its first property
    qint64 PropertiesEnd = 0;    // the null after its last property
    qint64 End = 0;              // just after the null that closes its children
    QList<TBinaryProperty> Properties;
};

/** Every component of the form stream Binary (the root first), in stream order; malformed
    data raises EReadError naming what is wrong and where. */
QList<TBinaryObjectSpan> BinaryFormObjects(const QByteArray& Binary);
