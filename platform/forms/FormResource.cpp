#include "FormResource.h"

#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Form.h>
#include "Reader.h"

#include <QFile>
#include <limits>

namespace {

// A file in one buffer of exactly its size (a growing read leaves slack beside tens of
// megabytes).
QByteArray ReadWhole(QFile& File)
{
    const qint64 size = File.size();
    if (size <= 0) return {};
    if (size >= qint64(std::numeric_limits<qsizetype>::max() / 2))
        throw EReadError(QStringLiteral("Form file %1 is too large").arg(File.fileName()));
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = File.read(bytes.data(), size);
    if (got < 0) throw EReadError(QStringLiteral("Cannot read %1: %2").arg(File.fileName(), File.errorString()));
    bytes.truncate(got);  // cut short while read: the reader says where it ends
    return bytes;
}

}  // namespace

void ReadFormResource(TComponent* Root, const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Form resource %1 not found").arg(Path));
    // A device or pipe has no end to wait for (/dev/zero would fill memory).
    if (file.isSequential()) throw EReadError(QStringLiteral("Form resource %1 is not a file").arg(Path));
    // A file is read where it lies, through a mapping: its bytes are neither copied nor kept
    // once read (the reader hands them back as it goes). A resource may lie in memory that is
    // no file's, and anything that cannot be mapped is read whole.
    const qint64 size = file.size();
    const bool mappable = !Path.startsWith(u':') && size > 0;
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
