#pragma once
// TFiler: what a class's DefineProperties hook sees of the form reader or writer.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class TReader;
class TWriter;

/** The define-properties side of the form reader and writer. */
class TFiler {
public:
    using ReaderProc = std::function<void(TReader&)>;
    using WriterProc = std::function<void(TWriter&)>;
    /** Given the bytes where they lie in the form data, valid during the call only: a
        picture's data can be tens of megabytes, and a handler that keeps them copies them. */
    using BinaryReadProc = std::function<void(QByteArrayView)>;
    using BinaryWriteProc = std::function<QByteArray()>;

    virtual ~TFiler() = default;
    /** A custom property whose value the class reads and writes itself; written only when
        HasData. */
    virtual void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                                bool HasData) = 0;
    /** A custom property stored as one binary value; written only when HasData. */
    virtual void DefineBinaryProperty(const QString& Name, BinaryReadProc ReadData,
                                      BinaryWriteProc WriteData, bool HasData) = 0;
    /** True when the bytes a binary handler is given lie in a mapping of a file: it may hand
        those it has read back to the system (ReleaseFilePages), reading them again fetching
        them from the file. */
    virtual bool ReadsFileMapping() const { return false; }
};
