// formconv: converts a form file between the binary stream and its text notation.
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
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

Options ParseArguments(int argc, char** argv)
{
    Options o;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
            BadArguments("unknown option " + a);
        } else if (haveInput) {
            BadArguments("more than one input file");
        } else {
            o.Input = QString::fromLocal8Bit(a.c_str());
            haveInput = true;
        }
    }
    if (!haveInput) BadArguments("no input file");
    return o;
}

[[noreturn]] void Fail(const QString& file, const QString& message)
{
    std::fprintf(stderr, "formconv: %s: %s\n", qPrintable(file), qPrintable(message));
    std::exit(1);
}

// The input, a named file mapped rather than copied (f keeps the mapping).
QByteArray ReadInput(const QString& name, QFile& f)
{
    const bool ok = name == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                               : (f.setFileName(name), f.open(QIODevice::ReadOnly));
    if (!ok) Fail(name, f.errorString());
    if (name != QLatin1String("-") && f.size() > 0)
        if (const uchar* mapped = f.map(0, f.size()))
            return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(f.size()));
    return f.readAll();
}

[[noreturn]] void FailErrno(const QString& file)
{
    Fail(file, QString::fromLocal8Bit(std::strerror(errno)));
}

// A named output file, written whole or not at all: a temporary file beside it, renamed over
// it once complete, so a failed run leaves no half-written form behind. Not synced to disk:
// like a compiler's output it is the system's to flush, and a sync costs more than converting.
class TOutputFile {
public:
    explicit TOutputFile(const QString& Name) : FName(Name)
    {
        const QFileInfo info(Name);
        FPath = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : Name);
        if (access(FPath.constData(), F_OK) == 0 && access(FPath.constData(), W_OK) != 0) FailErrno(Name);
        FTemporary = FPath + ".XXXXXX";
        const int fd = mkstemp(FTemporary.data());
        if (fd < 0) FailErrno(Name);
        // The permissions an existing output has, or a new file's.
        struct stat existing {};
        const mode_t mask = umask(0);
        umask(mask);
        const mode_t mode = stat(FPath.constData(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask;
        if (fchmod(fd, mode) != 0 || !FFile.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                                 QFileDevice::AutoCloseHandle)) {
            close(fd);
            Discard();
            FailErrno(Name);
        }
    }
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    QIODevice& Device() { return FFile; }
    void Discard() { unlink(FTemporary.constData()); }
    [[noreturn]] void Fail(const QString& Message)
    {
        Discard();
        ::Fail(FName, Message);
    }
    void Commit()
    {
        FFile.close();
        if (FFile.error() != QFileDevice::NoError) Fail(FFile.errorString());
        if (std::rename(FTemporary.constData(), FPath.constData()) != 0) Fail(QString::fromLocal8Bit(std::strerror(errno)));
    }

private:
    QString FName;
    QByteArray FPath, FTemporary;
    QFile FFile;
};

void WriteStandardOutput(const QByteArray& data)
{
    if (std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout) != static_cast<size_t>(data.size()) ||
        std::fflush(stdout) != 0)
        Fail(QStringLiteral("-"), QStringLiteral("cannot write standard output"));
}

// Converts; malformed input raises EReadError.
QByteArray Convert(const QByteArray& input, bool isBinary, bool toBinary)
{
    if (isBinary)
        return toBinary ? TFormText::TextToBinary(TFormText::BinaryToText(input)) : TFormText::BinaryToText(input);
    return toBinary ? TFormText::TextToBinary(input) : TFormText::BinaryToText(TFormText::TextToBinary(input));
}

// Into a file, a chunk at a time.
void ConvertToFile(const QString& name, const QByteArray& input, bool isBinary, bool toBinary, const QString& inputName)
{
    TOutputFile out(name);
    try {
        if (toBinary)
            TFormText::TextToBinary(isBinary ? TFormText::BinaryToText(input) : input, out.Device());
        else
            TFormText::BinaryToText(isBinary ? input : TFormText::TextToBinary(input), out.Device());
    } catch (const EStreamError& e) {
        out.Fail(e.Message());
    } catch (const Exception& e) {
        out.Discard();
        Fail(inputName, e.Message());
    }
    out.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = ParseArguments(argc, argv);
    QFile inputFile;
    const QByteArray input = ReadInput(o.Input, inputFile);
    const bool isBinary = TFormText::IsBinary(input);
    const bool toBinary = o.ToBinary.value_or(!isBinary);
    if (o.Output != QLatin1String("-")) {
        ConvertToFile(o.Output, input, isBinary, toBinary, o.Input);
        return 0;
    }
    QByteArray output;
    try {
        output = Convert(input, isBinary, toBinary);
    } catch (const Exception& e) {
        Fail(o.Input, e.Message());
    }
    WriteStandardOutput(output);
    return 0;
}
