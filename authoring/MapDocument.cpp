#include "MapDocument.h"

#include "FormObjectText.h"
#include "LooksFit.h"
#include "MapHost.h"
#include "PreservedObjectBytes.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/control/VistrelLite.h>
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/JPEGImage.h>
#include <vistrel/widgets/Form.h>
#include <vistrel/core/WholeFile.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cstring>

namespace {

bool IsVistrelClass(const QString& ClassName)
{
    return ClassName.compare(QLatin1String("TVistrel"), Qt::CaseInsensitive) == 0 ||
           ClassName.compare(QLatin1String("TVistrelLite"), Qt::CaseInsensitive) == 0;
}

// Being noreturn, it lets functions with a result end in a catch block without a return.
[[noreturn]] void Fail(const QString& Path, const QString& What)
{
    throw EFilerError(QStringLiteral("%1: %2").arg(Path, What));
}

QByteArray ReadWholeFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) Fail(Path, file.errorString());
    return file.readAll();
}

// The form in the binary notation, whichever notation the file is in: a text file's values
// are decoded once, here.
QByteArray BinaryForm(const QString& Path, const QByteArray& Bytes, bool& Binary)
{
    Binary = TFormText::IsBinary(Bytes);
    if (Binary) return Bytes;
    try {
        return TFormText::TextToBinary(Bytes);
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

QList<TBinaryObjectSpan> FormObjects(const QString& Path, const QByteArray& Binary)
{
    try {
        return BinaryFormObjects(Binary);
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

QStringList VistrelNamesIn(const QList<TBinaryObjectSpan>& Objects)
{
    QStringList names;
    for (const TBinaryObjectSpan& span : Objects)
        if (IsVistrelClass(QString::fromLatin1(span.ClassName)) && !span.Name.isEmpty())
            names << QString::fromLatin1(span.Name);
    return names;
}

// Properties the stand-in window cannot read: event bindings (methods of the real window), the
// control's place in its window, and references to the window's other components.
bool IsSetAside(const QString& Name, const QString& Value)
{
    // OnClick matches; "On" and "Online" do not.
    if (Name.size() > 2 && Name.startsWith(QLatin1String("On")) && Name[2].isUpper()) return true;
    // Being set aside, the file's values also win on saving: Merge drops a Left or Top written
    // from the host.
    if (Name == QLatin1String("Left") || Name == QLatin1String("Top")) return true;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][\\w.]*$"));
    const QMetaObject& meta = TVistrel::staticMetaObject;
    const int index = meta.indexOfProperty(Name.toLatin1().constData());
    // The type test matters because enumeration values are identifiers too. A pointer property
    // with a plain name as its value refers to another component, which the host does not have.
    // Unknown properties have index -1 and stay for the reader to judge.
    return index >= 0 && QByteArray(meta.property(index).typeName()).endsWith('*') &&
           identifier.match(Value).hasMatch();
}

void AppendName(QByteArray& Out, const char* Name)
{
    Out += char(qstrlen(Name));
    Out += Name;
}

// The start of a stand-in window's form, up to its first child.
QByteArray HostHeader()
{
    QByteArray header("TPF0");
    AppendName(header, "TMapHost");
    AppendName(header, "MapHost");
    header += '\0';  // no properties
    return header;
}

// A stand-in window holding the control's bytes as they may be read.
QByteArray HostForm(const TPreservedObjectBytes& Own)
{
    QByteArray form = HostHeader();
    form.reserve(form.size() + Own.RemainingSize() + 1);
    Own.AppendRemaining(form);
    form += '\0';  // no more children
    return form;
}

std::unique_ptr<TMapHost> ReadHost(const QByteArray& Form)
{
    RegisterVistrelClasses();
    auto host = std::make_unique<TMapHost>();
    TReader(Form).ReadRootComponent(host.get());
    return host;
}

// Reads the control where it lies in Form: the stand-in window's header with the control's
// own and its properties before the last one set aside is written over the bytes before the
// rest, and the window's closing null after it, for the time of the read, so that a large
// picture is not copied. Form is given back as it was; null when the control does not lie so.
std::unique_ptr<TMapHost> ReadHostInPlace(QByteArray& Form, const TBinaryObjectSpan& Control)
{
    constexpr qsizetype MostLead = 64 * 1024;
    qint64 until = 0;
    QByteArray lead = HostHeader();
    {
        // Made and gone before the form is written to: it shares the form's bytes.
        const TPreservedObjectBytes own(Form, Control, IsSetAside);
        until = own.InPlaceFrom();
        lead += own.InPlaceLead();
    }
    const qint64 from = until - lead.size();
    if (from < 0 || lead.size() > MostLead || Control.End >= Form.size()) return nullptr;
    const QByteArray before = Form.sliced(from, lead.size());
    const char after = Form.at(Control.End);
    char* data = Form.data();
    const auto giveBack = qScopeGuard([&] {
        std::memcpy(data + from, before.constData(), static_cast<std::size_t>(before.size()));
        data[Control.End] = after;
    });
    std::memcpy(data + from, lead.constData(), static_cast<std::size_t>(lead.size()));
    data[Control.End] = '\0';
    // A view: the reader copies what it keeps.
    return ReadHost(QByteArray::fromRawData(data + from, Control.End + 1 - from));
}

// The stand-in window as written now, and where its control lies in it (its only child).
TPreservedObjectBytes::TWritten WrittenControl(TMapHost& Host)
{
    TWriter writer;
    writer.WriteRootComponent(&Host);
    TPreservedObjectBytes::TWritten written{writer.Data(), {}};
    for (const TBinaryObjectSpan& span : BinaryFormObjects(written.Data))
        if (span.Depth == 1) {
            written.Span = span;
            return written;
        }
    throw EFilerError(QStringLiteral("The map's control was not written"));
}

}  // namespace

/** The form as the file had it in binary, the control read out of it into a stand-in window,
    and what of the control's bytes that window could not read. */
class TMapDocument::TImpl {
public:
    QString Path;
    bool Binary = false;
    std::shared_ptr<const TPreservedObjectBytes> Own;
    // The control as written right after reading, made from the file's bytes when a save first
    // needs it (writing a large control out takes long, and an unedited one needs none).
    mutable std::shared_ptr<const TPreservedObjectBytes::TWritten> Baseline;
    std::unique_ptr<TMapHost> Host;
    // Points into Host's components and is valid as long as Host; null in a document where nothing
    // was opened.
    TVistrel* Control = nullptr;

    /** Reads the binary form Form (from Source) and takes the control named VistrelName out of it. */
    static std::unique_ptr<TImpl> Load(const QString& Source, QByteArray Form, const QString& VistrelName);
    QByteArray FormBytes(bool AsBinary) const;
    /** The control as written now, and the baseline when splicing it in needs one. */
    TPreservedObjectBytes::TWritten WrittenNow() const;
};

std::unique_ptr<TMapDocument::TImpl> TMapDocument::TImpl::Load(const QString& Source, QByteArray Form,
                                                               const QString& VistrelName)
{
    const QList<TBinaryObjectSpan> spans = FormObjects(Source, Form);
    const auto chosen = std::find_if(spans.begin(), spans.end(), [&](const TBinaryObjectSpan& s) {
        return IsVistrelClass(QString::fromLatin1(s.ClassName)) && !s.Name.isEmpty() &&
               (VistrelName.isEmpty() || QString::fromLatin1(s.Name).compare(VistrelName, Qt::CaseInsensitive) == 0);
    });
    if (chosen == spans.end())
        Fail(Source, VistrelName.isEmpty()
                         ? QStringLiteral("the form holds no TVistrel")
                         : QStringLiteral("the form holds no TVistrel named %1").arg(VistrelName));
    auto impl = std::make_unique<TImpl>();
    try {
        // In place before the form is shared, or else the control's bytes are copied.
        impl->Host = ReadHostInPlace(Form, *chosen);
        impl->Own = std::make_shared<const TPreservedObjectBytes>(Form, *chosen, IsSetAside);
        if (!impl->Host) impl->Host = ReadHost(HostForm(*impl->Own));
    } catch (const std::exception& e) {
        Fail(Source, QString::fromUtf8(e.what()));
    }
    impl->Control = dynamic_cast<TVistrel*>(impl->Host->FindComponent(QString::fromLatin1(chosen->Name)));
    if (!impl->Control) Fail(Source, QStringLiteral("%1 could not be read").arg(QString::fromLatin1(chosen->Name)));
    return impl;
}

TPreservedObjectBytes::TWritten TMapDocument::TImpl::WrittenNow() const
{
    TPreservedObjectBytes::TWritten written = WrittenControl(*Host);
    if (!Baseline && !Own->IsAsRead(written))
        Baseline = std::make_shared<const TPreservedObjectBytes::TWritten>(WrittenControl(*ReadHost(HostForm(*Own))));
    return written;
}

/** What a form's file is made from: the file's form with the control's bytes, the control as
    written right after reading (when needed) and as written now. */
struct TMapDocument::TSnapshot::TData {
    std::shared_ptr<const TPreservedObjectBytes> Own;
    std::shared_ptr<const TPreservedObjectBytes::TWritten> Baseline;
    TPreservedObjectBytes::TWritten Written;
    bool Binary = false;

    QByteArray FormBytes(bool AsBinary) const
    {
        QByteArray form = Own->Splice(Written, Baseline.get());
        return AsBinary ? form : TFormText::BinaryToText(form);
    }
};

QByteArray TMapDocument::TImpl::FormBytes(bool AsBinary) const
{
    TPreservedObjectBytes::TWritten written = WrittenNow();
    return TSnapshot::TData{Own, Baseline, std::move(written), Binary}.FormBytes(AsBinary);
}

QByteArray TMapDocument::TSnapshot::Bytes() const
{
    if (!FData) throw EFilerError(QStringLiteral("There is no map"));
    return FData->FormBytes(FData->Binary);
}

TMapDocument::TSnapshot TMapDocument::Snapshot() const
{
    if (!Impl->Control) throw EFilerError(QStringLiteral("There is no map"));
    TSnapshot snapshot;
    TPreservedObjectBytes::TWritten written = Impl->WrittenNow();
    snapshot.FData = std::make_shared<const TSnapshot::TData>(
        TSnapshot::TData{Impl->Own, Impl->Baseline, std::move(written), Impl->Binary});
    return snapshot;
}

// Starts with a null control and an empty path; SaveAs refuses to write in this state.
TMapDocument::TMapDocument() : Impl(std::make_unique<TImpl>()) {}

// Defined here, where TImpl is complete, as unique_ptr needs to delete it.
TMapDocument::~TMapDocument() = default;

QStringList TMapDocument::VistrelNamesOf(const QStringList& Lines)
{
    QStringList names;
    for (const TFormObjectSpan& span : FormObjectSpans(Lines))
        if (IsVistrelClass(span.ClassName) && !span.Name.isEmpty()) names << span.Name;
    return names;
}

QStringList TMapDocument::VistrelNames(const QString& path)
{
    bool binary = false;
    const QByteArray form = BinaryForm(path, ReadWholeFile(path), binary);
    return VistrelNamesIn(FormObjects(path, form));
}

void TMapDocument::Open(const QString& path, const QString& vistrelName)
{
    Open(path, [&](const QStringList&) { return vistrelName; }, true);
}

bool TMapDocument::Open(const QString& path, const TChooser& choose)
{
    return Open(path, choose, false);
}

bool TMapDocument::Open(const QString& path, const TChooser& choose, bool always)
{
    bool binary = false;
    QByteArray form = BinaryForm(path, ReadWholeFile(path), binary);
    QString vistrelName;
    if (always) {
        vistrelName = choose({});
    } else {
        if (const QStringList names = VistrelNamesIn(FormObjects(path, form)); names.size() > 1) {
            vistrelName = choose(names);
            if (vistrelName.isEmpty()) return false;
        }
    }
    auto next = TImpl::Load(path, std::move(form), vistrelName);
    next->Path = path;
    next->Binary = binary;
    Impl = std::move(next);
    return true;
}

namespace {

// The picture as the control will store it: a JPEG keeps its own bytes, anything else
// becomes a bitmap (32 bits when it has transparency).
std::unique_ptr<TGraphic> ReadPicture(const QString& Path)
{
    const QByteArray bytes = ReadWholeFile(Path);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The buffer has no file name, so the format comes from the content: a PNG named .jpg becomes
    // a bitmap.
    const QByteArray format = reader.format();
    // JPEGs are decoded as well, though the image is then unused, so that an unreadable one is
    // refused here.
    QImage image = reader.read();
    if (image.isNull()) Fail(Path, QStringLiteral("not a picture Qt can read (%1)").arg(reader.errorString()));
    try {
        if (format == "jpeg") {
            auto jpeg = std::make_unique<TJPEGImage>();
            // Takes the file's bytes and not the decoded image, which avoids a second lossy
            // compression.
            jpeg->LoadFromData(bytes);
            return jpeg;
        }
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(image.hasAlphaChannel() ? pf32bit : pf24bit);
        bitmap->MutableImage() = image;
        return bitmap;
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

// A window holding one control with the picture, as binary form data.
QByteArray NewMapForm(const QString& Path, const TGraphic& Picture)
{
    try {
        TForm form(nullptr);
        form.SetName(QStringLiteral("Form1"));
        form.SetCaption(QStringLiteral("Hot spots"));
        form.SetClientWidth(Picture.Width());
        form.SetClientHeight(Picture.Height());
        auto* control = new TVistrel(&form);
        control->SetName(QStringLiteral("Vistrel1"));
        control->SetParent(&form);
        control->SetBounds(0, 0, Picture.Width(), Picture.Height());
        control->Picture()->SetGraphic(&Picture);
        TWriter writer;
        writer.WriteRootComponent(&form);
        return writer.Data();
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

}  // namespace

void TMapDocument::NewFromPicture(const QString& picturePath)
{
    const std::unique_ptr<TGraphic> picture = ReadPicture(picturePath);
    // The name must be the one NewMapForm gives its control. Path stays empty, which is how Save
    // recognises a map without a file.
    auto next = TImpl::Load(picturePath, NewMapForm(picturePath, *picture), QStringLiteral("Vistrel1"));
    Impl = std::move(next);
}

void TMapDocument::NewFromImage(const QImage& picture, const QString& sourcePath)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(picture.hasAlphaChannel() ? pf32bit : pf24bit);
    bitmap.MutableImage() = picture;
    auto next = TImpl::Load(sourcePath, NewMapForm(sourcePath, bitmap), QStringLiteral("Vistrel1"));
    Impl = std::move(next);
}

TVistrel* TMapDocument::Control() const { return Impl->Control; }

QString TMapDocument::Path() const { return Impl->Path; }

bool TMapDocument::IsBinary() const { return Impl->Binary; }

void TMapDocument::Save()
{
    if (Impl->Path.isEmpty())
        throw EFilerError(QStringLiteral("The new map has no file yet: save it as a file first"));
    SaveAs(Impl->Path, Impl->Binary);
}

QByteArray TMapDocument::Contents() const
{
    if (!Impl->Control) throw EFilerError(QStringLiteral("There is no map"));
    return Impl->FormBytes(Impl->Binary);
}

void TMapDocument::Rename(const QString& Path) { Impl->Path = Path; }

void TMapDocument::SaveAs(const QString& path, bool binary)
{
    if (!Impl->Control) throw EFilerError(QStringLiteral("%1: there is no map to save").arg(path));
    QByteArray bytes;
    try {
        RefuseLooksTooLarge(*Impl->Control);
        bytes = Impl->FormBytes(binary);
    } catch (const std::exception& e) {
        Fail(path, QString::fromUtf8(e.what()));
    }
    const QString error = WriteWholeFile(path, bytes);
    if (!error.isEmpty()) Fail(path, error);
    Impl->Path = path;
    Impl->Binary = binary;
}

