// Component trees to form data and back: published properties found through the meta-object,
// stored rules, collections, nested objects, custom properties, events, references, Loaded.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/graphics/Color.h>
#include <vistrel/core/Component.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/widgets/Cursor.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/IntegerIdents.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/forms/PublishedProperty.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>

#include <QObject>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The components below append to this list from their setters and Loaded overrides, and the tests
// compare it as one ordered record. It is shared by the whole program, so FormStream::SetUp
// empties it before each test; without that, entries from an earlier test would break the
// comparison.
QStringList g_log; // Loaded calls and what the components saw while being read

// The nested object behind TBoard's Font property. It has no header line of its own in form text:
// its values appear under dotted names such as Font.Size, and it is filled in place inside the
// board that owns it.
class TBoardFont : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    // Each member is a bit of its own, so a set is the sum of its members: fsBold | fsUnderline is
    // 1 + 4 = 5, written as [fsBold, fsUnderline]. A new member needs the next free bit, 8, not
    // the next number.
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)
private:
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
public:
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles v) { FStyle = v; }
    // Custom binary data, streamed as "Font.Data" only when there is some.
    QByteArray Data;
    // One definition serves both directions: the first function takes the bytes found when
    // reading, the second supplies them when writing. toByteArray makes a copy, so Data stays
    // valid after the buffer that was read is gone.
    void DefineProperties(TFiler& Filer) override
    {
        Filer.DefineBinaryProperty(
            QStringLiteral("Data"), [this](QByteArrayView d) { Data = d.toByteArray(); },
            [this] { return Data; }, !Data.isEmpty());
    }

private:
    QString FName = QStringLiteral("Arial");
    int FSize = 8;
    TFontStyles FStyle;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TBoardFont::TFontStyles)

class TSpot : public TCollectionItem {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    enum TSpotKind { skBox, skRound, skPoly };
    Q_ENUM(TSpotKind)
private:
    // The order of these declarations is the order of the lines in the form text, so moving one
    // changes ExpectedText. Caption and Offset have no STORED clause here; whether they are
    // written depends on the two invokable functions CaptionStored and IsOffsetStored.
    Q_PROPERTY(TSpotKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(double Weight READ Weight WRITE SetWeight)
    Q_PROPERTY(int Offset READ Offset WRITE SetOffset)
    Q_PROPERTY(int Secret READ Secret WRITE SetSecret STORED false)
public:
    Q_INVOKABLE explicit TSpot(TCollection* c) : TCollectionItem(c) {}
    TSpotKind Kind() const { return FKind; }
    void SetKind(TSpotKind v) { FKind = v; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    double Weight() const { return FWeight; }
    void SetWeight(double v) { FWeight = v; }
    int Offset() const { return FOffset; }
    void SetOffset(int v) { FOffset = v; }
    int Secret() const { return FSecret; }
    void SetSecret(int v) { FSecret = v; }
    // Q_INVOKABLE puts the function into the meta-object, where it can be found by name. Its
    // effect shows in the second spot of ExpectedText, whose caption is empty and which has no
    // Caption line.
    Q_INVOKABLE bool CaptionStored() const { return !FCaption.isEmpty(); }
    // The 4 must stay equal to the initial value of FOffset. A spot at 4 is written without the
    // property, and the reader's new item then starts at 4 by itself; if only one of the two
    // changed, such a spot would come back with another offset.
    Q_INVOKABLE bool IsOffsetStored() const { return FOffset != 4; }

    // Outline: count, angle, then x and y of every vertex.
    std::vector<double> Points;
    int Angle = 0;
    // The last argument is true, so Points is written even for an empty outline: the second spot
    // of ExpectedText has the list of two zeros, a count and an angle.
    void DefineProperties(TFiler& Filer) override
    {
        Filer.DefineProperty(QStringLiteral("Points"), [this](TReader& r) { ReadPoints(r); },
                             [this](TWriter& w) { WritePoints(w); }, true);
    }
    // Points must hold whole x and y pairs, because the count written is half its size. Four
    // numbers give a count of 2, then the angle, then the four floats; ReadPoints relies on
    // exactly this order.
    void WritePoints(TWriter& w) const
    {
        w.WriteListBegin();
        w.WriteInteger(static_cast<int64_t>(Points.size() / 2));
        w.WriteInteger(Angle);
        for (double v : Points) w.WriteFloat(v);
        w.WriteListEnd();
    }
    // Reads the list WritePoints makes and refuses one whose length does not fit its count. The
    // floats go into a local vector first, so a refused list leaves Points as it was; Angle is set
    // as soon as it is read.
    void ReadPoints(TReader& r)
    {
        r.ReadListBegin();
        const int n = r.ReadInteger();
        Angle = r.ReadInteger();
        std::vector<double> points;
        for (int i = 0; i < 2 * n; ++i) {
            // Asked before every float, so that a short list gets this message. With (2 0 1.0 2.0
            // 3.0) the count 2 asks for four floats, three are there, and the check stops the loop
            // at i = 3.
            if (r.EndOfList()) r.Error(QStringLiteral("Invalid property value: too few values"));
            points.push_back(r.ReadFloat());
        }
        // With (1 0 1.0 2.0 3.0) the loop takes two floats and 3.0 is still waiting, which ends
        // here.
        if (!r.EndOfList()) r.Error(QStringLiteral("Invalid property value: too many values"));
        r.ReadListEnd();
        // A count of zero leaves the present outline alone; on an item just created by the reader
        // that outline is empty anyway.
        if (n > 0) Points = points;
    }

private:
    TSpotKind FKind = skBox;
    QString FCaption;
    TColor FColor = clYellow;
    double FWeight = 0;
    int FOffset = 4;
    int FSecret = 0;
};

// A smaller variant of TSpot that withdraws two of its properties from form data.
class TPlainSpot : public TSpot {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_CLASSINFO("Unpublished", "Color, Weight")
public:
    Q_INVOKABLE explicit TPlainSpot(TCollection* c) : TSpot(c) {}
};

// A variant of TSpot that declares Offset again, with a setter of its own.
class TDoubledSpot : public TSpot {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(int Offset READ Offset WRITE SetDoubledOffset)
public:
    Q_INVOKABLE explicit TDoubledSpot(TCollection* c) : TSpot(c) {}
    // Doubling makes it visible which setter ran: 5 read from form data ends as 10 through this
    // one, and would stay 5 through the inherited SetOffset.
    void SetDoubledOffset(int v) { SetOffset(2 * v); }
};

class TSpots : public TCollection {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    // The collection is given the meta-object of its item class and a function that makes one
    // item, so Add and the reader can create spots without knowing the type.
    TSpots() : TCollection(&TSpot::staticMetaObject, [](TCollection* c) { return new TSpot(c); }) {}
    // The cast is unchecked and holds because the function given to the constructor creates
    // nothing but TSpot.
    TSpot* Items(int i) const { return static_cast<TSpot*>(GetItem(i)); }
};

// A second component class beside TBoard. Boards refer to it by name through their Images
// property, which lets the tests cover references in both directions of reading order.
class TImageBank : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(int Count READ Count WRITE SetCount)
public:
    explicit TImageBank(TComponent* Owner) : TComponent(Owner) {}
    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    void Loaded() override
    {
        TComponent::Loaded();
        g_log << QStringLiteral("Loaded ") + Name();
    }

private:
    int FCount = 0;
};

// Puts the different kinds of property side by side: a named integer, a 64-bit integer, a nested
// object, a collection, a reference to another component and a picture, plus one event. Spots and
// Picture have no WRITE function because the board keeps the same objects for life and their
// contents are changed in place.
class TBoard : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(TCursor Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(qint64 Serial READ Serial WRITE SetSerial)
    Q_PROPERTY(TBoardFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TSpots* Spots READ Spots)
    Q_PROPERTY(TImageBank* Images READ Images WRITE SetImages)
    Q_PROPERTY(TPicture* Picture READ Picture)
public:
    explicit TBoard(TComponent* Owner) : TComponent(Owner) {}
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor v)
    {
        FCursor = v;
        // Logged only while the component is being read, so the call made by Fill leaves no entry.
        // The entry proves that csReading is already set when the reader calls setters.
        if (ComponentState() & csReading) g_log << QStringLiteral("reading ") + Name();
    }
    qint64 Serial() const { return FSerial; }
    void SetSerial(qint64 v) { FSerial = v; }
    TBoardFont* Font() const { return FFont.get(); }
    // The board keeps its own font and does not take the one passed in. Font data reaches it
    // through Font() and that object's own setters, as Fill also does.
    void SetFont(TBoardFont* v) { Q_UNUSED(v); }
    TSpots* Spots() const { return FSpots.get(); }
    TImageBank* Images() const { return FImages; }
    // Only a reference: the bank belongs to the form it was created with, not to the board, and
    // unlike the font, spots and picture it is not held by a unique_ptr.
    void SetImages(TImageBank* v) { FImages = v; }
    TPicture* Picture() const { return FPicture.get(); }

    // Events are not Qt properties, so these three overrides publish them: the list of names, the
    // handler now set for a name, and the way to set one. ExpectedText shows the event after the
    // board's published properties.
    QStringList EventNames() const override { return {QStringLiteral("OnSpotClick")}; }
    QString EventHandlerName(const QString& e) const override
    {
        return e == QLatin1String("OnSpotClick") ? FHandler : QString();
    }
    // Stores the root and the method's name and returns false for an event the board does not
    // have. It does not look the method up; the UnknownMethod case expects a missing one to be
    // reported during the read.
    bool SetEventHandler(const QString& e, TComponent* Root, const QString& Method) override
    {
        if (e != QLatin1String("OnSpotClick")) return false;
        FRoot = Root;
        FHandler = Method;
        return true;
    }
    // Calls the handler by name through Qt's meta-object, so the method must be invokable on the
    // root and take one int. Without a root or a handler name the click does nothing.
    void SpotClick(int Index)
    {
        if (FRoot && !FHandler.isEmpty())
            QMetaObject::invokeMethod(FRoot->AsQObject(), FHandler.toLatin1().constData(),
                                      Q_ARG(int, Index));
    }
    void Loaded() override
    {
        TComponent::Loaded();
        g_log << QStringLiteral("Loaded ") + Name();
    }

private:
    TCursor FCursor = crDefault;
    qint64 FSerial = 0;
    std::unique_ptr<TBoardFont> FFont = std::make_unique<TBoardFont>();
    std::unique_ptr<TSpots> FSpots = std::make_unique<TSpots>();
    TImageBank* FImages = nullptr;
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    TComponent* FRoot = nullptr;
    QString FHandler;
};

// The root component of most tests. QObject has to stay the first base class, as moc requires.
// Name is declared as a property, yet in form text it appears in the header line, object Form1:
// TTestForm, and not among the properties.
class TTestForm : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
public:
    TTestForm() : TComponent(nullptr) {}
    // Forwards to Qt's virtual metaObject, so lookups reach the properties and invokable methods
    // of this class. The object itself is handed out by AsQObject, which SpotClick uses to call
    // the handler.
    const QMetaObject* MetaObject() const override { return metaObject(); }
    void* MetaInstance() override { return nullptr; }
    QObject* AsQObject() override { return this; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    // The form data names this method as text, in OnSpotClick = Board1SpotClick. Renaming it, or
    // dropping Q_INVOKABLE, breaks the event at run time and not at compile time.
    Q_INVOKABLE void Board1SpotClick(int Index) { Clicked = Index; }
    void Loaded() override
    {
        TComponent::Loaded();
        g_log << QStringLiteral("Loaded ") + Name();
    }
    // Starts at -1 so that no click can be told from a click on spot 0.
    int Clicked = -1;

private:
    QString FCaption;
    TColor FColor = clBtnFace;
};

// An object that publishes itself: writing it must stop, not recurse forever.
class TLoop : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(TLoop* Self READ Self)
public:
    TLoop* Self() { return this; }
};

// A root that is a real widget, for the test of controls nested in a window. Qt allows a QWidget
// to be created only after a QApplication, so the test program has to have one by then.
class TTestWindow : public QWidget, public TComponent {
    Q_OBJECT
public:
    TTestWindow() : TComponent(nullptr) {}
    const QMetaObject* MetaObject() const override { return metaObject(); }
    void* MetaInstance() override { return nullptr; }
    QObject* AsQObject() override { return this; }
};

class FormStream : public ::testing::Test {
protected:
    // The reader creates nested components from the class names in the data, so those classes must
    // be registered first. TTestForm is not needed here, since each test creates the root itself.
    // FormStreamErrors inherits this function, so it runs once for each of the two suites.
    static void SetUpTestSuite()
    {
        RegisterClass<TBoard>();
        RegisterClass<TImageBank>();
    }
    void SetUp() override { g_log.clear(); }

    // Form1 holding Images1 and Board1 (two spots, a font, a reference to Images1).
    static void Fill(TTestForm& form)
    {
        form.SetName(QStringLiteral("Form1"));
        form.SetCaption(QStringLiteral("It's \u20AC 5"));
        auto* images = new TImageBank(&form);
        images->SetName(QStringLiteral("Images1"));
        images->SetCount(3);
        auto* board = new TBoard(&form);
        board->SetName(QStringLiteral("Board1"));
        board->SetCursor(crHandPoint);
        // Larger than any 32-bit integer, so a narrowing anywhere between writing and reading
        // would change it.
        board->SetSerial(5000000000LL);
        board->Font()->SetSize(12);
        board->Font()->SetStyle(TBoardFont::fsBold | TBoardFont::fsUnderline);
        board->Font()->Data = QByteArray("\x01\x02\xFF", 3);
        board->SetImages(images);
        board->SetEventHandler(QStringLiteral("OnSpotClick"), &form, QStringLiteral("Board1SpotClick"));
        auto* a = static_cast<TSpot*>(board->Spots()->Add());
        a->SetKind(TSpot::skPoly);
        a->SetCaption(QStringLiteral("Spain"));
        // A value without a colour name, so it is written as a number: 0x123456 is 1193046 in
        // ExpectedText.
        a->SetColor(TColor(0x123456));
        // Not exact in binary, which is why the text shows 0.10000000000000000555. Reading must
        // still give back the same double.
        a->SetWeight(0.1);
        a->SetOffset(7);
        // Differs from the initial 0, so the test can see that the value is not carried over.
        a->SetSecret(99);
        a->Angle = 30;
        a->Points = {224.0, 2.0, -0.5, 300.25};
        // Only the colour is set, so everything else shows what a spot with initial values writes:
        // no Caption and no Offset line, but Kind, Weight and Points.
        auto* b = static_cast<TSpot*>(board->Spots()->Add());
        b->SetColor(clRed);
    }
};

// The full text form of what Fill builds. The apostrophe is doubled and the euro sign, U+20AC, is
// written as its decimal code #8364. Within an item the custom Points follows the published
// properties, and the board's empty picture has no line at all.
const char* const ExpectedText =
    "object Form1: TTestForm\n"
    "  Caption = 'It''s '#8364' 5'\n"
    "  Color = clBtnFace\n"
    "  object Images1: TImageBank\n"
    "    Count = 3\n"
    "  end\n"
    "  object Board1: TBoard\n"
    "    Cursor = crHandPoint\n"
    "    Serial = 5000000000\n"
    "    Font.Name = 'Arial'\n"
    "    Font.Size = 12\n"
    "    Font.Style = [fsBold, fsUnderline]\n"
    "    Font.Data = {\n"
    "      0102FF}\n"
    "    Spots = <\n"
    "      item\n"
    "        Kind = skPoly\n"
    "        Caption = 'Spain'\n"
    "        Color = 1193046\n"
    "        Weight = 0.10000000000000000555\n"
    "        Offset = 7\n"
    "        Points = (\n"
    "          2\n"
    "          30\n"
    "          224.0\n"
    "          2.0\n"
    "          -0.5\n"
    "          300.25)\n"
    "      end\n"
    "      item\n"
    "        Kind = skBox\n"
    "        Color = clRed\n"
    "        Weight = 0.0\n"
    "        Points = (\n"
    "          0\n"
    "          0)\n"
    "      end>\n"
    "    Images = Images1\n"
    "    OnSpotClick = Board1SpotClick\n"
    "  end\n"
    "end\n";

} // namespace

TEST_F(FormStream, WritesPublishedPropertiesInDeclarationOrderByTheirStoredRules)
{
    TTestForm form;
    Fill(form);
    TWriter w;
    w.WriteRootComponent(&form);
    // Compared as text so that a failure shows the differing lines instead of bytes.
    EXPECT_EQ(TFormText::BinaryToText(w.Data()).toStdString(), std::string(ExpectedText));
    // The writing flag must be gone afterwards, or the form would go on looking as if it were
    // being written.
    EXPECT_EQ(form.ComponentState() & csWriting, 0u);
}

TEST_F(FormStream, ReadsBackWhatItWrote)
{
    TTestForm source;
    Fill(source);
    TWriter w;
    w.WriteRootComponent(&source);

    TTestForm form;
    TReader(w.Data()).ReadRootComponent(&form);
    EXPECT_EQ(form.Name(), QStringLiteral("Form1"));
    EXPECT_EQ(form.Caption(), source.Caption());
    // Asked for in lower case on purpose: component names are found whatever their case.
    auto* board = dynamic_cast<TBoard*>(form.FindComponent(QStringLiteral("board1")));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Owner(), &form);
    EXPECT_EQ(board->Cursor(), crHandPoint);
    EXPECT_EQ(board->Serial(), 5000000000LL);
    EXPECT_EQ(board->Font()->Size(), 12);
    EXPECT_EQ(board->Font()->Style(), TBoardFont::fsBold | TBoardFont::fsUnderline);
    EXPECT_EQ(board->Font()->Data, QByteArray("\x01\x02\xFF", 3));
    EXPECT_EQ(board->Images(), form.FindComponent(QStringLiteral("Images1")));
    ASSERT_EQ(board->Spots()->Count(), 2);
    const TSpot* a = board->Spots()->Items(0);
    EXPECT_EQ(a->Kind(), TSpot::skPoly);
    EXPECT_EQ(a->Color(), 0x123456);
    EXPECT_EQ(a->Weight(), 0.1);
    EXPECT_EQ(a->Offset(), 7);
    EXPECT_EQ(a->Secret(), 0); // STORED false
    EXPECT_EQ(a->Angle, 30);
    EXPECT_EQ(a->Points, (std::vector<double>{224.0, 2.0, -0.5, 300.25}));
    EXPECT_EQ(board->Spots()->Items(1)->Color(), clRed);
    EXPECT_EQ(board->Spots()->Items(1)->Offset(), 4);

    // Follows the event from end to end: the board calls the method whose name was read, and the
    // form's Clicked goes from -1 to 1.
    board->SpotClick(1);
    EXPECT_EQ(form.Clicked, 1);

    // Writing the copy must give the same bytes, which also covers stored values that have no
    // check of their own above. Secret escapes this comparison, as it is never written.
    TWriter again;
    again.WriteRootComponent(&form);
    EXPECT_EQ(again.Data(), w.Data());
}

TEST_F(FormStream, LoadedRunsOnceEverythingIsReadInReadingOrder)
{
    // The reference to Images2 comes before Images2 exists: resolved at the end.
    const QByteArray text = "object Form1: TTestForm\n"
                            "  object Board1: TBoard\n"
                            "    Cursor = -3\n"
                            "    Images = Images2\n"
                            "  end\n"
                            "  object Images2: TImageBank\n"
                            "  end\n"
                            "end\n";
    TTestForm form;
    TReader(TFormText::TextToBinary(text)).ReadRootComponent(&form);
    // The setter's entry comes first, then the Loaded calls, root before children and children in
    // the order of the data. A Loaded call made as soon as Board1 ended would come before Images2
    // had been read.
    EXPECT_EQ(g_log, (QStringList{"reading Board1", "Loaded Form1", "Loaded Board1", "Loaded Images2"}));
    auto* board = dynamic_cast<TBoard*>(form.FindComponent(QStringLiteral("Board1")));
    EXPECT_EQ(board->Cursor(), crCross);
    EXPECT_EQ(board->Images(), form.FindComponent(QStringLiteral("Images2")));
    // Both flags must be cleared on root and child alike. The casts give the list one element
    // type, which a braced list in a range loop needs.
    for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(board)})
        EXPECT_EQ(c->ComponentState() & (csLoading | csReading), 0u);
}

// Fill leaves two spots in the collection and the data holds one, so a count of 1 shows that the
// old items were removed rather than added to.
TEST_F(FormStream, ReadingTheSameCollectionReplacesItsItems)
{
    TTestForm form;
    Fill(form);
    auto* board = dynamic_cast<TBoard*>(form.FindComponent(QStringLiteral("Board1")));
    TWriter w;
    w.WriteValue(TValueType::vaCollection);
    w.WriteListBegin();
    w.WriteStr("Caption");
    w.WriteString(QStringLiteral("Only"));
    // The first end closes the item's property list, the second the collection. Every hand-made
    // collection in these tests is nested this way.
    w.WriteListEnd();
    w.WriteListEnd();
    TReader r(w.Data());
    r.ReadCollection(board->Spots());
    ASSERT_EQ(board->Spots()->Count(), 1);
    EXPECT_EQ(board->Spots()->Items(0)->Caption(), QStringLiteral("Only"));
    // Zero means that each update begun during the read was ended again.
    EXPECT_EQ(board->Spots()->UpdateCount(), 0);
}

TEST_F(FormStream, PropertiesAVariantWithdrawsAreNeitherWrittenNorRead)
{
    TCollection spots(&TPlainSpot::staticMetaObject, [](TCollection* c) { return new TPlainSpot(c); });
    auto* spot = static_cast<TPlainSpot*>(spots.Add());
    QStringList names;
    for (const auto& p : TPublishedProperty::List(spot)) names << p.Name();
    // Secret is in the list although it is never written: the stored rule decides about writing,
    // not about whether a property is published.
    EXPECT_EQ(names, QStringList({"Kind", "Caption", "Offset", "Secret"}));
    EXPECT_FALSE(TPublishedProperty::Find(spot, QStringLiteral("color")));

    TWriter w;
    w.WriteCollection(&spots);
    EXPECT_FALSE(w.Data().contains("Color"));
    EXPECT_FALSE(w.Data().contains("Weight"));

    // The writer would not produce this property for a TPlainSpot, so the data is put together by
    // hand. Reading it must fail just as it does for a name that never existed.
    TWriter bad;
    bad.WriteValue(TValueType::vaCollection);
    bad.WriteListBegin();
    bad.WriteStr("Weight");
    bad.WriteFloat(2.5);
    bad.WriteListEnd();
    bad.WriteListEnd();
    try {
        TReader(bad.Data()).ReadCollection(&spots);
        ADD_FAILURE() << "read a withdrawn property";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Unknown property Weight"))) << e.Message().toStdString();
    }
}

TEST_F(FormStream, PropertiesReadInAnyOrderAndCaseReachTheirSetters)
{
    // Form data lists properties in declaration order; out of order, in another case, twice,
    // or redeclared by a subclass, each still reaches the setter it names.
    TCollection spots(&TDoubledSpot::staticMetaObject, [](TCollection* c) { return new TDoubledSpot(c); });
    TWriter w;
    w.WriteValue(TValueType::vaCollection);
    w.WriteListBegin();
    w.WriteStr("Offset");
    w.WriteInteger(5);
    w.WriteStr("Weight");
    w.WriteFloat(2.5);
    w.WriteStr("caption");
    w.WriteString(QStringLiteral("Late"));
    w.WriteStr("Kind");
    w.WriteIdent(QStringLiteral("skRound"));
    w.WriteStr("Caption");
    w.WriteString(QStringLiteral("Last"));
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteStr("OFFSET");
    w.WriteInteger(7);
    w.WriteListEnd();
    w.WriteListEnd();
    TReader(w.Data()).ReadCollection(&spots);
    ASSERT_EQ(spots.Count(), 2);
    const auto* first = static_cast<TSpot*>(spots.GetItem(0));
    // The data says 5 and the redeclared setter doubles it; the second item's 7 becomes 14 in the
    // same way, although its name is in capitals.
    EXPECT_EQ(first->Offset(), 10);
    EXPECT_EQ(first->Weight(), 2.5);
    EXPECT_EQ(first->Kind(), TSpot::skRound);
    // The data sets the caption twice, first to Late and then to Last, and the later value stands.
    EXPECT_EQ(first->Caption(), QStringLiteral("Last"));
    EXPECT_EQ(static_cast<TSpot*>(spots.GetItem(1))->Offset(), 14);
}

TEST_F(FormStream, AnIdentifierReadAgainGivesItsOwnValue)
{
    // The reader keeps the identifiers it has turned into colours: each item still gets its own.
    const char* names[] = {"clRed", "clLime", "CLRED", "clRed", "clLime"};
    // Names repeat with others in between, and one differs only in case, so neither reusing the
    // latest colour nor mixing up two remembered names would pass.
    const TColor expected[] = {clRed, clLime, clRed, clRed, clLime};
    TSpots spots;
    TWriter w;
    w.WriteValue(TValueType::vaCollection);
    for (const char* name : names) {
        w.WriteListBegin();
        w.WriteStr("Color");
        w.WriteIdent(QString::fromLatin1(name));
        w.WriteListEnd();
    }
    w.WriteListEnd();
    TReader(w.Data()).ReadCollection(&spots);
    ASSERT_EQ(spots.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spots.Items(i)->Color(), expected[i]) << names[i];
}

struct BadForm {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* Name;
    const char* Body; // properties and children of Form1
    // Looked for inside the error's text, so a case may give just the part that matters to it.
    const char* Message;
};

class FormStreamErrors : public FormStream, public ::testing::WithParamInterface<BadForm> {};

TEST_P(FormStreamErrors, SayWhatAndWhere)
{
    // The body goes between the header of Form1 and its end, so each case writes only what is
    // wrong.
    const QByteArray text = QByteArray("object Form1: TTestForm\n") + GetParam().Body + "end\n";
    TTestForm form;
    try {
        TReader(TFormText::TextToBinary(text)).ReadRootComponent(&form);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().Message)))
            << e.Message().toStdString();
        // Named once: an error that already says where passes through every level unchanged.
        EXPECT_EQ(e.Message().count(QLatin1String("offset ")), 1) << e.Message().toStdString();
        EXPECT_TRUE(e.Located());
    }
    // Components created before the error still belong to the form. None may be left marked as
    // loading or reading, even though the read was broken off.
    for (int i = 0; i < form.ComponentCount(); ++i)
        EXPECT_EQ(form.Components(i)->ComponentState() & (csLoading | csReading), 0u);
}

// Each case is a small broken form and the message it must give. Places are paths from the root
// with items counted from zero: in WrongKindInItem the first item is empty and the second is at
// fault, hence Form1.B.Spots[1].Weight. The range cases lie just past a type's reach: 40000
// exceeds the 32767 of a 16-bit cursor and 3000000000 the 2147483647 of an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormStreamErrors,
    ::testing::Values(
        BadForm{"UnknownClass", "object X: TNoSuchThing\nend\n", "Class TNoSuchThing not found at Form1, offset 21"},
        BadForm{"UnknownProperty", "object B: TBoard\nFont.Colour = 1\nend\n", "Unknown property Colour at Form1.B.Font.Colour"},
        BadForm{"UnknownNested", "Nothing.Size = 1\n", "Unknown property Nothing at Form1.Nothing"},
        BadForm{"WrongKind", "Caption = 12\n", "Invalid property value: string expected, vaInt8 found at Form1.Caption"},
        BadForm{"WrongKindInItem", "object B: TBoard\nSpots = <\nitem\nend\nitem\nWeight = 'x'\nend>\nend\n",
                "Invalid property value: float expected, vaString found at Form1.B.Spots[1].Weight"},
        BadForm{"UnknownEnumIdent", "object B: TBoard\nSpots = <item\nKind = skHexagon\nend>\nend\n", "unknown identifier skHexagon"},
        BadForm{"UnknownSetMember", "object B: TBoard\nFont.Style = [fsBold, fsWide]\nend\n", "unknown set member fsWide"},
        BadForm{"UnknownColour", "Color = clChartreuse\n", "unknown identifier clChartreuse at Form1.Color"},
        BadForm{"CursorOutOfRange", "object B: TBoard\nCursor = 40000\nend\n", "40000 out of range at Form1.B.Cursor"},
        BadForm{"IntOutOfRange", "object B: TBoard\nFont.Size = 3000000000\nend\n", "3000000000 out of range at Form1.B.Font.Size"},
        BadForm{"UnknownMethod", "object B: TBoard\nOnSpotClick = NoSuchHandler\nend\n", "Method NoSuchHandler not found at Form1.B.OnSpotClick"},
        BadForm{"UnresolvedReference", "object B: TBoard\nImages = Images9\nend\n", "Unresolved reference to Images9 at Form1.B.Images"},
        BadForm{"ReferenceOfWrongClass", "object B: TBoard\nend\nobject C: TBoard\nImages = B\nend\n", "B is not of the property's class"},
        BadForm{"TooFewValues", "object B: TBoard\nSpots = <item\nPoints = (2 0 1.0 2.0 3.0)\nend>\nend\n", "too few values at Form1.B.Spots[0].Points"},
        BadForm{"TooManyValues", "object B: TBoard\nSpots = <item\nPoints = (1 0 1.0 2.0 3.0)\nend>\nend\n", "too many values at Form1.B.Spots[0].Points"},
        BadForm{"CountIsNotAnInteger", "object B: TBoard\nSpots = <item\nPoints = (1.5 0)\nend>\nend\n", "integer expected, vaExtended found"},
        BadForm{"PointsNotAList", "object B: TBoard\nSpots = <item\nPoints = 3\nend>\nend\n", "vaList expected, vaInt8 found"},
        // Published properties come before the custom ones, which may derive them.
        BadForm{"PublishedAfterCustom", "object B: TBoard\nSpots = <item\nPoints = (0 0)\nCaption = 'x'\nend>\nend\n",
                "Property Caption follows the custom property Points at Form1.B.Spots[0].Caption"},
        BadForm{"DuplicateName", "object B: TBoard\nend\nobject B: TImageBank\nend\n", "A component named B already exists"},
        BadForm{"CollectionForPlainValue", "Caption = <>\n", "string expected, vaCollection found"},
        // A corrupt picture: whatever the picture says, the form reader adds where it was.
        BadForm{"TruncatedPictureData", "object B: TBoard\nPicture.Data = {0754426974}\nend\n", "at Form1.B.Picture.Data, offset 30"},
        BadForm{"UnknownGraphicClass", "object B: TBoard\nPicture.Data = {07544E6F74686E6701000000FF}\nend\n", "at Form1.B.Picture.Data, offset 30"},
        BadForm{"CorruptBitmap", "object B: TBoard\nPicture.Data = {07544269746D617004000000424D0000}\nend\n", "at Form1.B.Picture.Data, offset 30"},
        BadForm{"PictureAsPlainValue", "object B: TBoard\nPicture = 1\nend\n", "property Picture cannot take a vaInt8"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormStream, ControlsShowInsideTheWindowTheyAreNestedIn)
{
    // Registered here because this is the one test whose data names TControl.
    RegisterClass<TControl>();
    TTestWindow window;
    TReader(TFormText::TextToBinary("object Window1: TTestWindow\n"
                                    "  object Control1: TControl\n"
                                    "    Left = 5\n"
                                    "    Width = 40\n"
                                    "  end\n"
                                    "end\n"))
        .ReadRootComponent(&window);
    auto* control = dynamic_cast<TControl*>(window.FindComponent(QStringLiteral("Control1")));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Owner(), &window);
    // Owner and parent widget are separate relations, and a control needs the second to be shown
    // inside the window. The geometry check then asks Qt itself whether Left arrived.
    EXPECT_EQ(control->parentWidget(), &window);
    EXPECT_EQ(control->geometry().left(), 5);
    EXPECT_EQ(control->Width(), 40);
}

TEST_F(FormStream, AnObjectHoldingItselfIsRefusedNotRecursedInto)
{
    TLoop loop;
    TWriter w;
    // WriteProperties is called directly because TLoop is a plain persistent object, not a
    // component that could be written as a root.
    EXPECT_THROW(w.WriteProperties(&loop), EFilerError);
}

TEST_F(FormStream, RootOfAnotherClassIsRefused)
{
    TTestForm form;
    // TBoard is a registered class, so the refusal comes from its not being the class of the
    // object passed in, and not from an unknown name.
    EXPECT_THROW(TReader(TFormText::TextToBinary("object X: TBoard\nend\n")).ReadRootComponent(&form),
                 EReadError);
}

#include "FormStreamTest.moc"

// Needs no fixture, and GoogleTest does not let TEST and TEST_F share a suite name, hence a suite
// of its own.
TEST(FormStreamKinds, ColoursAndCursorsAreKnownByTheirOwnMetaTypes)
{
    // Types of their own, registered with Qt, not other names for the integers beneath them.
    EXPECT_NE(QMetaType::fromType<TColor>(), QMetaType::fromType<int32_t>());
    EXPECT_NE(QMetaType::fromType<TCursor>(), QMetaType::fromType<int16_t>());
    EXPECT_STREQ(QMetaType::fromType<TColor>().name(), "TColor");
    EXPECT_STREQ(QMetaType::fromType<TCursor>().name(), "TCursor");
    TSpots spots;
    auto* spot = static_cast<TSpot*>(spots.Add());
    const auto color = TPublishedProperty::Find(spot, "Color");
    ASSERT_TRUE(color);
    EXPECT_EQ(color->Meta().metaType(), QMetaType::fromType<TColor>());
    // The kind follows from the meta type. If TColor were only another name for an integer, Color
    // and Offset could not be told apart here, and there would be no telling which integers to
    // write by name.
    EXPECT_EQ(color->Kind(), TPropertyKind::IntegerIdent);
    EXPECT_EQ(TPublishedProperty::Find(spot, "Offset")->Kind(), TPropertyKind::Integer);
    EXPECT_TRUE(TIntegerIdents::Find(QMetaType::fromType<TCursor>()));
    EXPECT_FALSE(TIntegerIdents::Find(QMetaType::fromType<int>()));
    // Written by name, or as a number when the value has none; both read back.
    for (TColor c : {clYellow, clBtnFace, TColor(0x123456)}) {
        // fromValue keeps the TColor type inside the variant, so the setter is reached with a
        // colour and not with a bare integer.
        EXPECT_TRUE(color->SetValue(QVariant::fromValue(c)));
        EXPECT_EQ(spot->Color(), c);
    }
}
