#pragma once
// TValueReader: reads the tagged values of a binary form stream.
#include "ValueType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

/** Bounds-checked reader over one form stream held in memory, value by value. Every malformed
    input raises EReadError naming what was wrong, the property path being read and the byte
    offset (a located error: no caller adds a second place). */
class TValueReader {
public:
    explicit TValueReader(const QByteArray& Data);
    virtual ~TValueReader();
    TValueReader(const TValueReader&) = delete;
    TValueReader& operator=(const TValueReader&) = delete;

    /** The platform's message for a value of the wrong kind or range. */
    inline static const QString InvalidValue = QStringLiteral("Invalid property value");

    // Inline, as Take: every value's kind goes through them, most more than once.
    /** The next value's kind, not consumed. */
    TValueType NextValue()
    {
        const qint64 at = FPos;
        const TValueType t = ReadValue();
        FPos = at;
        return t;
    }
    /** Consumes and returns a kind byte; a byte that is no kind raises. */
    TValueType ReadValue()
    {
        const uint8_t b = ReadByte();
        if (b > MaxValueType) [[unlikely]]
            UnknownValueKind(b);
        return static_cast<TValueType>(b);
    }
    /** Consumes a kind byte that must be Expected, else "Invalid property value". */
    void CheckValue(TValueType Expected);
    void ReadListBegin();
    void ReadListEnd();
    /** True when the next byte ends the current list (vaNull), not consumed. */
    bool EndOfList()
    {
        if (AtEnd()) [[unlikely]]
            ListNotClosed();
        return static_cast<uint8_t>(FData.constData()[FPos]) == 0;
    }
    /** vaInt8/16/32; anything else is "Invalid property value". */
    int32_t ReadInteger();
    /** Any integer kind, vaInt64 included. */
    int64_t ReadInt64();
    /** vaExtended (rounded to the nearest double), vaDouble, vaSingle and the integer kinds. */
    double ReadFloat();
    /** vaString and vaLString (bytes as Latin-1), vaWString (UTF-16), vaUTF8String. */
    QString ReadString();
    QString ReadIdent();
    /** ReadIdent's Latin-1 bytes without a copy (a view into the data, or of a fixed name). */
    QByteArrayView ReadIdentView();
    bool ReadBoolean();
    QByteArray ReadBinary();
    /** The binary value's bytes where they lie in the data: valid while the reader is. */
    QByteArrayView ReadBinaryView();
    /** The member identifiers of a vaSet. */
    QStringList ReadSet();
    /** Skips one value of any kind, nested lists and collections included. */
    void SkipValue();
    /** A length-prefixed short string without a kind byte (class, component and property names). */
    QByteArray ReadStr();
    /** Count raw bytes (a value's payload), bounds-checked. */
    QByteArray ReadBytes(qint64 Count);
    /** ReadBytes and ReadStr without a copy: views into the data, valid while the reader lives. */
    QByteArrayView ReadView(qint64 Count);
    QByteArrayView ReadStrView();
    /** The 32-bit length of a long string, wide string or binary value; a length whose
        UnitSize-byte units do not fit in what is left raises before anything is allocated. */
    uint32_t ReadLength(qint64 UnitSize);
    /** Reads the "TPF0" signature. */
    void ReadSignature();

    /** Offset of the next unread byte. */
    qint64 Position() const { return FPos; }
    bool AtEnd() const { return FPos >= FData.size(); }
    const QByteArray& Data() const { return FData; }

    /** Where the reader is, as "Form1.Vistrel1.HotSpots[2].PolyPoints". */
    QString PropertyPath() const;
    /** Raises EReadError with Message, the property path and the current offset. */
    [[noreturn]] void Error(const QString& Message) const;
    [[noreturn]] void Error(const QString& Message, qint64 Offset) const;

protected:
    /** Counts one level of nesting while it lives; too deep a level raises. */
    class DepthGuard {
    public:
        explicit DepthGuard(TValueReader& Reader);
        ~DepthGuard();
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        TValueReader& FReader;
    };

    static QString KindName(TValueType Kind);
    /** Forgets the path and nesting after a failed read. */
    void ResetPlace();

    /** One step of the property path, kept without a string of its own (the path is spelt
        out only for an error): a name as the data spells it (Latin-1, viewing the data or a
        name that outlives the reader), else an item's index, else a whole path as text. Kept
        trivial to copy and drop: a part is pushed and popped for every property read. */
    struct TPathPart {
        TPathPart() = default;
        explicit TPathPart(QByteArrayView AName) : Name(AName) {}
        explicit TPathPart(qsizetype AnIndex) : Index(AnIndex) {}
        explicit TPathPart(const QString* AText) : Text(AText) {}
        QByteArrayView Name;
        qsizetype Index = -1;
        const QString* Text = nullptr;  // not owned: lives while the part is on the path
    };

    QByteArray FData;
    qint64 FPos = 0;
    std::vector<TPathPart> FPath;

private:
    /** Count bytes from the current offset, bounds-checked (inline: every value reads through
        it). */
    const char* Take(qint64 Count)
    {
        if (Count < 0 || Count > FData.size() - FPos) [[unlikely]]
            UnexpectedEnd(Count);
        const char* p = FData.constData() + FPos;
        FPos += Count;
        return p;
    }
    [[noreturn]] void UnexpectedEnd(qint64 Count) const;
    /** The kind byte just read (at FPos - 1) is no kind. */
    [[noreturn]] void UnknownValueKind(uint8_t Byte) const;
    [[noreturn]] void ListNotClosed() const;
    uint8_t ReadByte() { return static_cast<uint8_t>(*Take(1)); }
    void Enter();
    void Leave() { --FDepth; }

    int FDepth = 0;
};
