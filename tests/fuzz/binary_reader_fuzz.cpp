// Fuzz target: arbitrary bytes as a binary form, converted to text and read into a component
// tree with every kind of property. Malformed input must end in an exception; whatever text
// comes out must read back to the same text.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/graphics/Color.h>
#include <vistrel/core/Component.h>
#include <vistrel/widgets/Cursor.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/forms/Reader.h>

#include <QObject>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Sends each input down two separate paths: the form text converter, which checks a round trip,
// and a TReader that fills a TFuzzForm as the root. TFuzzBoard is registered as a class so that a
// stream can name it, and its TFuzzItems collection builds TFuzzItem objects, whose point list is
// read by a handler instead of a declared property. The second path compares nothing afterwards:
// reading without a crash is the whole check.
class TFuzzItem : public TCollectionItem {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    enum TFuzzKind { fkOne, fkTwo, fkThree };
    Q_ENUM(TFuzzKind)
private:
    Q_PROPERTY(TFuzzKind Kind MEMBER FKind)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(double Weight MEMBER FWeight)
    Q_PROPERTY(TPicture* Image READ Image)
public:
    Q_INVOKABLE explicit TFuzzItem(TCollection* c) : TCollectionItem(c) {}
    TPicture* Image() const { return FImage.get(); }
    void DefineProperties(TFiler& Filer) override
    {
        // The list holds a count, a second integer, then two floats per point: a count of 3 takes
        // six floats.
        Filer.DefineProperty(QStringLiteral("PolyPoints"), [this](TReader& r) {
            r.ReadListBegin();
            // The count comes from the data: widened before it is doubled, so that cannot overflow.
            const int64_t n = r.ReadInteger();
            // Read only to move past it; the floats start after this value.
            r.ReadInteger();
            // A zero or negative count reads no floats. The test for the list's end stops a count
            // larger than the data at the first missing value, so Points grows only with values
            // really present.
            for (int64_t i = 0; i < 2 * n; ++i) {
                if (r.EndOfList()) r.Error(QStringLiteral("Invalid property value"));
                Points.push_back(r.ReadFloat());
            }
            r.ReadListEnd();
        }, nullptr, false);
    }
    std::vector<double> Points;

private:
    TFuzzKind FKind = fkOne;
    QString FCaption;
    TColor FColor = clNone;
    double FWeight = 0;
    // Made with the item and owned by it; the property has no setter, so Image() keeps handing out
    // this object.
    std::unique_ptr<TPicture> FImage = std::make_unique<TPicture>();
};

class TFuzzItems : public TCollection {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TFuzzItems() : TCollection(&TFuzzItem::staticMetaObject, [](TCollection* c) { return new TFuzzItem(c); }) {}
};

class TFuzzBoard : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    enum TFuzzFlag { ffA = 1, ffB = 2 };
    Q_DECLARE_FLAGS(TFuzzFlags, TFuzzFlag)
    Q_FLAG(TFuzzFlags)
private:
    Q_PROPERTY(TCursor Cursor MEMBER FCursor)
    Q_PROPERTY(short Small MEMBER FSmall)
    Q_PROPERTY(qint64 Large MEMBER FLarge)
    Q_PROPERTY(bool Flag MEMBER FFlag)
    Q_PROPERTY(TFuzzFlags Flags READ Flags WRITE SetFlags)
    Q_PROPERTY(QByteArray Blob MEMBER FBlob)
    Q_PROPERTY(TFuzzItems* Items READ Items)
    Q_PROPERTY(TPicture* Picture READ Picture)
    Q_PROPERTY(TFuzzBoard* Buddy MEMBER FBuddy)
public:
    explicit TFuzzBoard(TComponent* Owner) : TComponent(Owner) {}
    TFuzzFlags Flags() const { return FFlags; }
    void SetFlags(TFuzzFlags v) { FFlags = v; }
    TFuzzItems* Items() const { return FItems.get(); }
    TPicture* Picture() const { return FPicture.get(); }
    QStringList EventNames() const override { return {QStringLiteral("OnClick")}; }
    // Accepts any handler name and stores nothing.
    bool SetEventHandler(const QString&, TComponent*, const QString&) override { return true; }

private:
    TCursor FCursor = crDefault;
    short FSmall = 0;
    qint64 FLarge = 0;
    bool FFlag = false;
    TFuzzFlags FFlags;
    QByteArray FBlob;
    std::unique_ptr<TFuzzItems> FItems = std::make_unique<TFuzzItems>();
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    TFuzzBoard* FBuddy = nullptr;
};

// QObject comes first among the bases because moc requires it.
class TFuzzForm : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
public:
    TFuzzForm() : TComponent(nullptr) {}
    const QMetaObject* MetaObject() const override { return metaObject(); }
    void* MetaInstance() override { return nullptr; }
    QObject* AsQObject() override { return this; }
    Q_INVOKABLE void Board1Click() {}

private:
    QString FCaption;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer calls this function many times in one process; the static initialiser registers
    // the class on the first call only.
    static const bool registered = [] {
        RegisterClass<TFuzzBoard>();
        return true;
    }();
    (void)registered;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray text = TFormText::BinaryToText(input);
        // abort raises a signal, not an exception, so the catch below cannot hide a mismatch.
        if (TFormText::BinaryToText(TFormText::TextToBinary(text)) != text) std::abort();
    } catch (const Exception&) {
    }
    // A separate try, so input the converter rejects still reaches the reader.
    try {
        TFuzzForm form;
        // Only Exception counts as a refusal; anything else thrown escapes and ends the run.
        TReader(input).ReadRootComponent(&form);
    } catch (const Exception&) {
    }
    return 0;
}

#include "binary_reader_fuzz.moc"
