// Fuzz target: arbitrary bytes as a text form. Malformed text must end in an exception;
// whatever binary comes out must convert to text and back to the same bytes.
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray binary;
    try {
        binary = TFormText::TextToBinary(input);
    } catch (const Exception&) {
        return 0;
    }
    // What the parser wrote must be a valid form that round-trips exactly.
    if (TFormText::TextToBinary(TFormText::BinaryToText(binary)) != binary) std::abort();
    return 0;
}
