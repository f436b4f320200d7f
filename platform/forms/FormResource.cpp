#include "FormResource.h"

#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Form.h>
#include "Reader.h"

#include <QFile>
#include <limits>

namespace {

// A file of known size in one buffer of exactly that size (a growing read leaves slack beside
// tens of megabytes); anything else as it comes.
QByteArray ReadWhole(QFile& File)
{
    const qint64 size = File.size();
    if (File.isSequential() || size <= 0 || size >= qint64(std::numeric_limits<qsizetype>::max() / 2)) return File.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = File.read(bytes.data(), size);
    if (got < 0) throw EReadError(QStringLiteral("Cannot read %1: %2").arg(File.fileName(), File.errorString()));
    bytes.truncate(got);
    return got == size ? bytes : bytes + File.readAll();
}

}  // namespace

void ReadFormResource(TComponent* Root, const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Form resource %1 not found").arg(Path));
    // A file is read where it lies, through a mapping: its bytes are neither copied nor kept
    // once read (the reader hands them back as it goes). A resource may lie in memory that is
    // no file's, and anything that cannot be mapped is read whole.
    const qint64 size = file.size();
    const bool mappable = !Path.startsWith(u':') && !file.isSequential() && size > 0;
    if (uchar* mapped = mappable ? file.map(0, size) : nullptr) {
        TReader reader(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
        reader.SetReadsFileMapping(true);
        reader.ReadRootComponent(Root);
        return;  // the mapping ends with the file
    }
    TReader(ReadWhole(file)).ReadRootComponent(Root);
}

void LoadForm(TForm* Form, const QString& Path)
{
    ReadFormResource(Form, Path);
    Form->DoCreate();
}
