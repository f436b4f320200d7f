// The control in form data: written and read back through the form stream, with Loaded run
// after the whole form and hot-spot events bound to the window's methods.
#include "ClassRegistry.h"
#include "Exceptions.h"
#include "Control.h"
#include "FormText.h"
#include "Reader.h"
#include "VistrelTesting.h"
#include "Writer.h"

#include <gtest/gtest.h>

namespace {

class TVistrelTestForm : public TControl {
    Q_OBJECT
public:
    explicit TVistrelTestForm(TComponent* AOwner = nullptr) : TControl(AOwner) {}
    Q_INVOKABLE void Vistrel1HotSpotClick(TComponent* Sender, THotSpot* HotSpot)
    {
        Calls << QStringLiteral("%1 %2").arg(Sender->Name()).arg(HotSpot->ID());
    }
    Q_INVOKABLE void Vistrel1Paint(TVistrel* Sender) { Calls << "paint " + Sender->Name(); }
    QStringList Calls;
};

QByteArray WriteForm(TComponent* Root)
{
    TWriter writer;
    writer.WriteRootComponent(Root);
    return writer.Data();
}

// A form holding one stretched control with a blinking hot spot and two bound events.
QByteArray SampleForm(int BlinkInterval, TSelectionMode Mode)
{
    TVistrelTestForm form;
    form.SetName("Form");
    form.SetBounds(0, 0, 500, 400);
    auto* c = new TVistrel(&form);
    c->SetName("Vistrel1");
    c->SetParent(&form);
    c->SetBounds(10, 20, 300, 150);
    c->SetCursor(crCross);
    c->SetHotSpotCursor(crHandPoint);
    c->SetBlinkInterval(BlinkInterval);
    c->SetSelectionMode(Mode);
    c->SetPicture(vt::SolidPicture(150, 75, clWhite).get());
    c->SetStretch(true);  // hot spots now in control coordinates
    THotSpot* s = vt::AddRect(*c, 30, 40, 90, 100);
    s->SetID(7);
    s->SetBlink(true);
    c->SetEventHandler("OnHotSpotClick", &form, "Vistrel1HotSpotClick");
    c->SetEventHandler("OnPaint", &form, "Vistrel1Paint");
    return WriteForm(&form);
}

}  // namespace

TEST(VistrelForm, ReadBackWithLoadedAfterTheWholeForm)
{
    RegisterClass<TVistrel>();
    const QByteArray data = SampleForm(100, smSingleSelect);

    TVistrelTestForm form;
    TReader reader(data);
    reader.ReadRootComponent(&form);
    auto* c = dynamic_cast<TVistrel*>(form.FindComponent("Vistrel1"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), &form);
    EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), QRect(10, 20, 300, 150));
    EXPECT_TRUE(c->Stretch());
    EXPECT_EQ(c->HotSpotCursor(), crHandPoint);
    ASSERT_EQ(c->HotSpots()->Count(), 1);
    THotSpot* s = c->HotSpots()->Items(0);
    // Read in control coordinates; the reference size is the control size stored.
    EXPECT_EQ(s->GetBounds(), QRect(30, 40, 60, 60));
    EXPECT_EQ(c->HotSpots()->ReferenceWidth(), 300);
    EXPECT_EQ(c->HotSpots()->ReferenceHeight(), 150);
    // Loaded: the picture bound, the cursor recorded, blinking started.
    EXPECT_EQ(s->BackgroundPicture(), c->Picture());
    EXPECT_EQ(c->Picture()->Width(), 150);
    EXPECT_EQ(c->NormalCursor(), crCross);
    EXPECT_TRUE(c->BlinkTimer()->Running());
    EXPECT_FALSE(c->ComponentState() & (csLoading | csReading));
    EXPECT_TRUE(c->ControlStyle() & csOpaque);  // Transparent is always written

    form.Calls.clear();
    c->OnHotSpotClick(c, s);
    c->Repaint();
    EXPECT_EQ(form.Calls, (QStringList{"Vistrel1 7", "paint Vistrel1"}));
    EXPECT_EQ(c->EventHandlerName("OnHotSpotClick"), QStringLiteral("Vistrel1HotSpotClick"));
    EXPECT_TRUE(c->EventHandlerName("OnHotSpotEnter").isEmpty());
}

TEST(VistrelForm, DefaultsThatAreLeftOut)
{
    struct Case {
        int interval;
        TSelectionMode mode;
        bool intervalWritten, modeWritten;
    };
    for (const Case& k : {Case{100, smSingleSelect, false, false}, Case{250, smMultiSelect, true, true}}) {
        const QByteArray text = TFormText::BinaryToText(SampleForm(k.interval, k.mode));
        EXPECT_EQ(text.contains("BlinkInterval"), k.intervalWritten) << text.toStdString();
        EXPECT_EQ(text.contains("SelectionMode"), k.modeWritten);
        for (const char* always : {"AutoSize = False", "Color = clBlack", "HotSpotCursor = crHandPoint",
                                   "Transparent = False", "Stretch = True", "Version = '1.5.0.0'",
                                   "OnHotSpotClick = Vistrel1HotSpotClick", "Cursor = crCross"})
            EXPECT_TRUE(text.contains(always)) << always << "\n" << text.toStdString();
        for (const char* left : {"Tag =", "Images =", "ShowHint =", "Visible =", "Hint ="})
            EXPECT_FALSE(text.contains(left)) << left;
    }
}

TEST(VistrelForm, HandlersOfTheWrongShapeAreRefused)
{
    TVistrelTestForm form;
    TVistrel c(&form);
    struct Case {
        const char* event;
        const char* method;
        bool bound;
    };
    for (const Case& k : {Case{"OnHotSpotClick", "Vistrel1HotSpotClick", true},
                          Case{"OnHotSpotClick", "Vistrel1Paint", false},  // one argument short
                          Case{"OnPaint", "Vistrel1HotSpotClick", false},
                          Case{"OnHotSpotClick", "NoSuchMethod", false},
                          Case{"OnNothing", "Vistrel1Paint", false}}) {
        EXPECT_EQ(c.SetEventHandler(k.event, &form, k.method), k.bound) << k.event << " " << k.method;
    }
}

TEST(VistrelForm, MalformedControlDataFailsCleanly)
{
    RegisterClass<TVistrel>();
    const QByteArray good = TFormText::BinaryToText(SampleForm(100, smSingleSelect));
    struct Case {
        const char* what;
        QByteArray from, to;
    };
    const Case cases[] = {
        {"size beyond any screen", "Width = 300", "Width = 100000"},
        {"unknown selection mode", "HotSpotCursor = crHandPoint", "SelectionMode = smSometimes"},
        {"handler missing", "OnHotSpotClick = Vistrel1HotSpotClick", "OnHotSpotClick = Missing"},
        {"cursor of no name", "HotSpotCursor = crHandPoint", "HotSpotCursor = crNowhere"},
    };
    for (const Case& k : cases) {
        QByteArray text = good;
        ASSERT_TRUE(text.contains(k.from)) << k.what;
        text.replace(k.from, k.to);
        TVistrelTestForm form;
        EXPECT_THROW(
            {
                TReader reader(TFormText::TextToBinary(text));
                reader.ReadRootComponent(&form);
            },
            Exception)
            << k.what;
    }
}

#include "VistrelFormTest.moc"
