#pragma once
// The platform's exception classes and messages.
#include <QString>
#include <stdexcept>

/** Base of every error the platform raises; what() is the UTF-8 message. */
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

/** An assignment between incompatible classes ("Cannot assign a %s to a %s"). */
class EConvertError : public Exception { public: using Exception::Exception; };
/** A list or collection index out of range ("List index out of bounds (%d)"). */
class EListError : public Exception { public: using Exception::Exception; };
/** A cast of an object to a class it is not ("Invalid class typecast"). */
class EInvalidCast : public Exception { public: using Exception::Exception; };
/** Form data that cannot be read or written. */
class EFilerError : public Exception { public: using Exception::Exception; };
/** Malformed form data ("Invalid property value", truncated streams and the like). Located when
    the message already names where in the stream it went wrong, so no caller adds a second place. */
class EReadError : public EFilerError {
public:
    enum class TPlace { Unnamed, Named };
    explicit EReadError(const QString& message, TPlace place = TPlace::Unnamed)
        : EFilerError(message), FLocated(place == TPlace::Named) {}
    bool Located() const { return FLocated; }

private:
    bool FLocated;
};
/** A stream that ends before the data it promises. */
class EStreamError : public EFilerError { public: using EFilerError::EFilerError; };
/** A file that cannot be opened ("Cannot open file "%s". %s"). */
class EFOpenError : public EStreamError { public: using EStreamError::EStreamError; };
/** A picture file that cannot be decoded or an unknown graphic class. */
class EInvalidGraphic : public Exception { public: using Exception::Exception; };
/** A call that the object's state does not allow. */
class EInvalidOperation : public Exception { public: using Exception::Exception; };

/** "List index out of bounds (%d)". */
[[noreturn]] void RaiseListIndexError(int index);
/** "Cannot assign a <source class> to a <target class>"; a null source is named "nil". */
[[noreturn]] void RaiseAssignError(const char* sourceClass, const char* targetClass);
