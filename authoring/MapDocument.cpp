#include "MapDocument.h"

#include "FormObjectText.h"
#include "LooksFit.h"
#include "MapHost.h"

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

#include <optional>

namespace {

bool IsVistrelClass(const QString& ClassName)
{
    return ClassName.compare(QLatin1String("TVistrel"), Qt::CaseInsensitive) == 0 ||
           ClassName.compare(QLatin1String("TVistrelLite"), Qt::CaseInsensitive) == 0;
}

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

// The form's text as formconv writes it, whichever notation the file is in.
QStringList CanonicalFormLines(const QString& Path, const QByteArray& Bytes, bool& Binary)
{
    Binary = TFormText::IsBinary(Bytes);
    try {
        const QByteArray binary = Binary ? Bytes : TFormText::TextToBinary(Bytes);
        QStringList lines = QString::fromUtf8(TFormText::BinaryToText(binary)).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

// Lines the stand-in window cannot read: event bindings (methods of the real window), the
// control's place in its window, and references to the window's other components.
bool IsSetAside(const QString& Name, const QString& Value)
{
    if (Name.size() > 2 && Name.startsWith(QLatin1String("On")) && Name[2].isUpper()) return true;
    if (Name == QLatin1String("Left") || Name == QLatin1String("Top")) return true;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][\\w.]*$"));
    const QMetaObject& meta = TVistrel::staticMetaObject;
    const int index = meta.indexOfProperty(Name.toLatin1().constData());
    return index >= 0 && QByteArray(meta.property(index).typeName()).endsWith('*') &&
           identifier.match(Value).hasMatch();
}

QByteArray WriteRoot(TComponent* Root)
{
    TWriter writer;
    writer.WriteRootComponent(Root);
    return TFormText::BinaryToText(writer.Data());
}

}  // namespace

/** The form's text around the control's object, the control itself read into a stand-in
    window, and the control's lines that stand-in could not read. */
class TMapDocument::TImpl {
public:
    QString Path;
    bool Binary = false;
    QStringList Before;
    QStringList After;
    int Indent = 0;
    // The file's own text of the control; mutable for its baseline, made from BaselineForm when
    // first needed (a save), since turning a large control's form into text takes long.
    mutable std::optional<TPreservedObjectText> Own;
    mutable QByteArray BaselineForm;
    std::unique_ptr<TMapHost> Host;
    TVistrel* Control = nullptr;

    /** Reads the form Lines (from Source) and takes the control named VistrelName out of it. */
    static std::unique_ptr<TImpl> Load(const QString& Source, const QStringList& Lines,
                                       const QString& VistrelName);
    QByteArray FormBytes(bool AsBinary) const;
    /** The stand-in window's binary form as written now. */
    QByteArray WrittenHost() const;
    /** The control's text in a stand-in window's binary form, at indent 0. */
    static QStringList ControlLines(const QByteArray& HostForm);
};

std::unique_ptr<TMapDocument::TImpl> TMapDocument::TImpl::Load(const QString& Source,
                                                               const QStringList& Lines,
                                                               const QString& VistrelName)
{
    const QList<TFormObjectSpan> spans = FormObjectSpans(Lines);
    const auto chosen = std::find_if(spans.begin(), spans.end(), [&](const TFormObjectSpan& s) {
        return IsVistrelClass(s.ClassName) && !s.Name.isEmpty() &&
               (VistrelName.isEmpty() || s.Name.compare(VistrelName, Qt::CaseInsensitive) == 0);
    });
    if (chosen == spans.end())
        Fail(Source, VistrelName.isEmpty()
                         ? QStringLiteral("the form holds no TVistrel")
                         : QStringLiteral("the form holds no TVistrel named %1").arg(VistrelName));
    auto impl = std::make_unique<TImpl>();
    impl->Indent = chosen->Indent;
    impl->Before = Lines.mid(0, chosen->First);
    impl->After = Lines.mid(chosen->Last + 1);
    const QStringList own = ShiftIndent(Lines.mid(chosen->First, chosen->Last - chosen->First + 1),
                                        -chosen->Indent);
    impl->Own.emplace(own, IsSetAside);
    // The notation does not care for indent: the control's lines go in as they are, not
    // shifted one by one (a large picture is a million lines of digits).
    QStringList hostText{QStringLiteral("object MapHost: TMapHost")};
    hostText << impl->Own->Remaining() << QStringLiteral("end");
    RegisterVistrelClasses();
    impl->Host = std::make_unique<TMapHost>();
    try {
        const QByteArray form = TFormText::TextToBinary(hostText.join(QLatin1Char('\n')).toUtf8());
        TReader(form).ReadRootComponent(impl->Host.get());
    } catch (const std::exception& e) {
        Fail(Source, QString::fromUtf8(e.what()));
    }
    impl->Control = dynamic_cast<TVistrel*>(impl->Host->FindComponent(chosen->Name));
    if (!impl->Control) Fail(Source, QStringLiteral("%1 could not be read").arg(chosen->Name));
    try {
        impl->BaselineForm = impl->WrittenHost();
    } catch (const std::exception& e) {
        Fail(Source, QString::fromUtf8(e.what()));
    }
    return impl;
}

QByteArray TMapDocument::TImpl::WrittenHost() const
{
    TWriter writer;
    writer.WriteRootComponent(Host.get());
    return writer.Data();
}

QStringList TMapDocument::TImpl::ControlLines(const QByteArray& HostForm)
{
    QStringList written = QString::fromUtf8(TFormText::BinaryToText(HostForm)).split(QLatin1Char('\n'));
    if (!written.isEmpty() && written.last().isEmpty()) written.removeLast();
    // Without the stand-in window's own first and last line.
    return ShiftIndent(written.mid(1, written.size() - 2), -2);
}

/** What a form's file is made from: the text around the control, the control's own text with
    its baseline (or the binary form to make the baseline from) and the control written out. */
struct TMapDocument::TSnapshot::TData {
    QStringList Before;
    QStringList After;
    int Indent = 0;
    TPreservedObjectText Own;
    QByteArray BaselineForm;
    QByteArray HostForm;
    bool Binary = false;

    QByteArray FormBytes(bool AsBinary) const
    {
        TPreservedObjectText own = Own;
        if (!BaselineForm.isEmpty()) own.SetBaseline(TMapDocument::TImpl::ControlLines(BaselineForm));
        QStringList lines = Before;
        lines << ShiftIndent(own.Restore(TMapDocument::TImpl::ControlLines(HostForm)), Indent) << After;
        const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
        return AsBinary ? TFormText::TextToBinary(text) : text;
    }
};

QByteArray TMapDocument::TImpl::FormBytes(bool AsBinary) const
{
    // Made here once, the baseline is kept for every later save.
    if (!BaselineForm.isEmpty()) {
        Own->SetBaseline(ControlLines(BaselineForm));
        BaselineForm.clear();
    }
    return TSnapshot::TData{Before, After, Indent, *Own, {}, WrittenHost(), Binary}.FormBytes(AsBinary);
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
    snapshot.FData = std::make_shared<const TSnapshot::TData>(TSnapshot::TData{
        Impl->Before, Impl->After, Impl->Indent, *Impl->Own, Impl->BaselineForm, Impl->WrittenHost(), Impl->Binary});
    return snapshot;
}

TMapDocument::TMapDocument() : Impl(std::make_unique<TImpl>()) {}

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
    return VistrelNamesOf(CanonicalFormLines(path, ReadWholeFile(path), binary));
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
    const QStringList lines = CanonicalFormLines(path, ReadWholeFile(path), binary);
    QString vistrelName;
    if (always) {
        vistrelName = choose({});
    } else if (const QStringList names = VistrelNamesOf(lines); names.size() > 1) {
        vistrelName = choose(names);
        if (vistrelName.isEmpty()) return false;
    }
    auto next = TImpl::Load(path, lines, vistrelName);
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
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) Fail(Path, QStringLiteral("not a picture Qt can read (%1)").arg(reader.errorString()));
    try {
        if (format == "jpeg") {
            auto jpeg = std::make_unique<TJPEGImage>();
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

// A window holding one control with the picture, as form text.
QStringList NewMapForm(const QString& Path, const TGraphic& Picture)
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
        QStringList lines = QString::fromUtf8(WriteRoot(&form)).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    } catch (const std::exception& e) {
        Fail(Path, QString::fromUtf8(e.what()));
    }
}

}  // namespace

void TMapDocument::NewFromPicture(const QString& picturePath)
{
    const std::unique_ptr<TGraphic> picture = ReadPicture(picturePath);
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

