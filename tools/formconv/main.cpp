// formconv: converts a form file between the binary stream and its text notation.
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>
#include "OutputFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

const char* const Usage =
    "Usage: formconv [-o OUTPUT] [--to text|binary] INPUT\n"
    "Converts a form file between its binary stream (starting with TPF0) and its text\n"
    "notation; the input's notation is detected and the other one is written.\n"
    "\n"
    "  INPUT             the form file, or - for standard input\n"
    "  -o, --output FILE write to FILE (default: standard output; - also means it)\n"
    "  --to text|binary  write this notation whatever the input is\n"
    "  -h, --help        show this help\n"
    "\n"
    "Exit status: 0 converted, 1 unreadable or malformed input or unwritable output,\n"
    "2 bad arguments.\n";

// Output "-" means standard output. ToBinary left unset means the opposite of whatever notation
// the input turns out to have.
struct Options {
    QString Input;
    QString Output = QStringLiteral("-");
    std::optional<bool> ToBinary;
};

[[noreturn]] void BadArguments(const std::string& message)
{
    std::fprintf(stderr, "formconv: %s\n%s", message.c_str(), Usage);
    std::exit(2);
}

// Returns only with an input given; help exits with 0 and mistakes exit with 2 through
// BadArguments. A repeated -o or --to replaces the earlier value.
Options ParseArguments(int argc, char** argv)
{
    Options o;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and moves it onto the value, so the loop skips that word: for
        // "-o out.txt in.txt" the option is at 1, the value at 2, and the loop resumes at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) BadArguments("option " + a + " needs a value");
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (a == "-o" || a == "--output") {
            o.Output = QString::fromLocal8Bit(value().c_str());
        } else if (a == "--to") {
            const std::string to = value();
            if (to != "text" && to != "binary") BadArguments("--to takes text or binary, not " + to);
            o.ToBinary = to == "binary";
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long and so does not end up here; it is taken as the
            // input name.
            BadArguments("unknown option " + a);
        } else if (haveInput) {
            BadArguments("more than one input file");
        } else {
            o.Input = QString::fromLocal8Bit(a.c_str());
            // A separate flag, since an empty name would otherwise look like no input at all.
            haveInput = true;
        }
    }
    if (!haveInput) BadArguments("no input file");
    return o;
}


// The input, a named file mapped rather than copied (f keeps the mapping).
QByteArray ReadInput(const QString& name, QFile& f)
{
    // The comma expression sets the name and then yields the result of open, so both branches give
    // one success flag.
    const bool ok = name == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                               : (f.setFileName(name), f.open(QIODevice::ReadOnly));
    if (!ok) Fail(name, f.errorString());
    if (name != QLatin1String("-") && f.size() > 0)
        if (const uchar* mapped = f.map(0, f.size()))
            return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(f.size()));
    // Reached for standard input, for a file whose size is reported as 0, which cannot be mapped,
    // and when mapping fails. Here the bytes are copied, so the result does not depend on f.
    return f.readAll();
}

// Converts; malformed input raises EReadError.
QByteArray Convert(const QByteArray& input, bool isBinary, bool toBinary)
{
    // When input and output use the same notation, the data still goes through the other one and
    // back. Malformed input is therefore noticed instead of copied, and text comes out in the
    // converter's own layout.
    if (isBinary)
        return toBinary ? TFormText::TextToBinary(TFormText::BinaryToText(input)) : TFormText::BinaryToText(input);
    return toBinary ? TFormText::TextToBinary(input) : TFormText::BinaryToText(TFormText::TextToBinary(input));
}

// Into a file, a chunk at a time.
void ConvertToFile(const QString& name, const QByteArray& input, bool isBinary, bool toBinary, const QString& inputName)
{
    // Ends the program at once if the output cannot be opened, before any conversion is done.
    TOutputFile out(name);
    try {
        if (toBinary)
            TFormText::TextToBinary(isBinary ? TFormText::BinaryToText(input) : input, out.Device());
        else
            TFormText::BinaryToText(isBinary ? input : TFormText::TextToBinary(input), out.Device());
    } catch (const EStreamError& e) {
        // Names the output file, and prefers the device's own error to this message if a write
        // failed.
        out.Fail(e.Message());
    } catch (const Exception& e) {
        // Reported against the input instead. Discard has to come first, because Fail exits
        // without running the destructor of out.
        out.Discard();
        Fail(inputName, e.Message());
    }
    // Reached only after a complete conversion; until then the old file stays as it was.
    out.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = ParseArguments(argc, argv);
    // Declared before input, and so destroyed after it: input may point straight into this file's
    // mapping without owning the bytes.
    QFile inputFile;
    const QByteArray input = ReadInput(o.Input, inputFile);
    const bool isBinary = TFormText::IsBinary(input);
    // Without --to the notation is switched: text input gives isBinary false and so toBinary true.
    const bool toBinary = o.ToBinary.value_or(!isBinary);
    if (o.Output != QLatin1String("-")) {
        ConvertToFile(o.Output, input, isBinary, toBinary, o.Input);
        return 0;
    }
    // The result is built whole before anything is printed, so malformed input puts nothing on
    // standard output.
    QByteArray output;
    try {
        output = Convert(input, isBinary, toBinary);
    } catch (const Exception& e) {
        Fail(o.Input, e.Message());
    }
    if (const QString error = WriteStandardOutput(output); !error.isEmpty()) Fail(QStringLiteral("standard output"), error);
    return 0;
}
