// The control in form data: written and read back through the form stream, with Loaded run
// after the whole form and hot-spot events bound to the window's methods.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/widgets/DragObject.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/widgets/PopupMenu.h>
#include <vistrel/forms/Reader.h>
#include "VistrelTesting.h"
#include "VistrelProbe.h"
#include <vistrel/forms/Writer.h>

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds small forms around the control, turns them into form data or text, reads them into a
// fresh form and checks what survived, what was left out and what was refused. Handlers are bound
// by method name, so they are Q_INVOKABLE and the same names appear in the form text. Each handler
// appends one line to Calls, and a test proves a binding by invoking the event and comparing that
// log. Classes that occur below the root have to be registered before a read, while the root
// object is made by the test and passed in.
class TVistrelTestForm : public TControl {
    Q_OBJECT
public:
    explicit TVistrelTestForm(TComponent* AOwner = nullptr) : TControl(AOwner) {}
    Q_INVOKABLE void Vistrel1HotSpotClick(TComponent* Sender, THotSpot* HotSpot)
    {
        Calls << QStringLiteral("%1 %2").arg(Sender->Name()).arg(HotSpot->ID());
    }
    Q_INVOKABLE void Vistrel1Paint(TVistrel* Sender) { Calls << "paint " + Sender->Name(); }
    Q_INVOKABLE void Vistrel1Click(TComponent* Sender) { Calls << "click " + Sender->Name(); }
    Q_INVOKABLE void Vistrel1MouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y)
    {
        // Button and Shift go in as plain numbers, so an expected line spells out their values:
        // mbRight with ssShift and ssRight at 5, 6 gives "down Vistrel1 1 17 5 6".
        Calls << QStringLiteral("down %1 %2 %3 %4 %5").arg(Sender->Name()).arg(Button).arg(Shift).arg(X).arg(Y);
    }
    Q_INVOKABLE void Vistrel1MouseMove(TVistrel* Sender, TShiftState Shift, int X, int Y)
    {
        Calls << QStringLiteral("move %1 %2 %3 %4").arg(Sender->Name()).arg(Shift).arg(X).arg(Y);
    }
    Q_INVOKABLE void Vistrel1MouseUp(TComponent* Sender, TMouseButton Button, TShiftState Shift,
                                     int X, int Y)
    {
        Calls << QStringLiteral("up %1 %2 %3 %4 %5").arg(Sender->Name()).arg(Button).arg(Shift).arg(X).arg(Y);
    }
    Q_INVOKABLE void Vistrel1DragDrop(TComponent* Sender, TComponent* Source, int X, int Y)
    {
        // Both names go in through one arg call, so a percent sign in the sender's name is not
        // taken for a placeholder; chained calls would search the inserted text again.
        Calls << QStringLiteral("drop %1 %2 %3 %4").arg(Sender->Name(), Source->Name()).arg(X).arg(Y);
    }
    Q_INVOKABLE void Vistrel1DragOver(TComponent* Sender, TComponent* Source, int X, int Y,
                                      TDragState State, bool& Accept)
    {
        Calls << QStringLiteral("over %1 %2 %3 %4 %5").arg(Sender->Name(), Source->Name()).arg(X).arg(Y).arg(State);
        // The answer depends on X so that a caller can see both outcomes come back through the
        // reference: X = 2 accepts, X = 0 refuses.
        Accept = X > 0;
    }
    Q_INVOKABLE void Vistrel1EndDrag(TComponent* Sender, TComponent* Target, int X, int Y)
    {
        // A drag may end over no target, so Target can be null and is then logged as "nil" instead
        // of being dereferenced.
        Calls << QStringLiteral("end %1 %2 %3 %4")
                     .arg(Sender->Name(), Target ? Target->Name() : QStringLiteral("nil"))
                     .arg(X)
                     .arg(Y);
    }
    Q_INVOKABLE void Vistrel1StartDrag(TComponent* Sender, TDragObject*& DragObject)
    {
        Calls << "start " + Sender->Name();
        // The parameter is a reference to a pointer, so this assignment changes the caller's
        // variable. The object stays a member of the form: whoever receives it must not delete it
        // or use it after the form is gone.
        DragObject = &Dragged;
    }
    TDragObject Dragged;
    // One line per handler call, in call order. Reading or painting may log too, so tests clear it
    // just before the calls they compare.
    QStringList Calls;
};

// Each call uses a new writer and returns the binary form, not text. Tests that look for property
// lines pass the result through TFormText::BinaryToText first.
QByteArray WriteForm(TComponent* Root)
{
    TWriter writer;
    writer.WriteRootComponent(Root);
    return writer.Data();
}

// A form holding one stretched control with a blinking hot spot and two bound events.
QByteArray SampleForm(int BlinkInterval, TSelectionMode Mode)
{
    // The form and the control it owns live only until the bytes are written, so nothing read back
    // later can share state with them.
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
    // The picture is half the control's size each way, so the two coordinate systems differ by a
    // factor of two. A hot spot kept in the wrong one would come back with a reference size of 150
    // x 75 instead of 300 x 150.
    c->SetPicture(vt::SolidPicture(150, 75, clWhite).get());
    c->SetStretch(true);  // hot spots now in control coordinates
    THotSpot* s = vt::AddRect(*c, 30, 40, 90, 100);
    s->SetID(7);
    s->SetBlink(true);
    // Binding by name is what lets the writer store the handler: the form text then holds
    // "OnHotSpotClick = Vistrel1HotSpotClick", which the reader looks up again on its own root.
    c->SetEventHandler("OnHotSpotClick", &form, "Vistrel1HotSpotClick");
    c->SetEventHandler("OnPaint", &form, "Vistrel1Paint");
    return WriteForm(&form);
}

}  // namespace

TEST(VistrelForm, ReadBackWithLoadedAfterTheWholeForm)
{
    // The data names the control only by its class, so that class must be known before the reader
    // can create it.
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
    EXPECT_EQ(TVistrelProbe(*c).NormalCursor(), crCross);
    EXPECT_TRUE(TVistrelProbe(*c).BlinkTimer()->Running());
    EXPECT_FALSE(c->ComponentState() & (csLoading | csReading));
    EXPECT_TRUE(c->ControlStyle() & csOpaque);  // Transparent is always written

    // Drops whatever reading may have logged, so that the comparison below covers just the direct
    // event call and the repaint.
    form.Calls.clear();
    c->OnHotSpotClick(c, s);
    // No event loop runs before the log is compared, so the paint handler has to be reached before
    // Repaint returns.
    c->Repaint();
    EXPECT_EQ(form.Calls, (QStringList{"Vistrel1 7", "paint Vistrel1"}));
    EXPECT_EQ(c->EventHandlerName("OnHotSpotClick"), QStringLiteral("Vistrel1HotSpotClick"));
    EXPECT_TRUE(c->EventHandlerName("OnHotSpotEnter").isEmpty());
}

// Written with three hot spots on a white picture: an unclipped rectangle, a clipped one and
// an unclipped ellipse, the first and the last selected, the control set to Mode; read back
// into Form.
TVistrel* WriteAndReadThreeHotSpots(TVistrelTestForm& Form, TSelectionMode Mode)
{
    RegisterClass<TVistrel>();
    TVistrelTestForm source;
    source.SetName("Form");
    auto* c = new TVistrel(&source);
    c->SetName("Vistrel1");
    c->SetParent(&source);
    c->SetPicture(vt::SolidPicture(200, 200, clWhite).get());
    // Multiple selection has to be on while the two hot spots are selected; under smSingleSelect
    // the second would clear the first. Switching to Mode afterwards leaves both selected, which
    // gives even a single-select form two stored selections.
    c->SetSelectionMode(smMultiSelect);
    THotSpot* plain = vt::AddRect(*c, 10, 10, 50, 50);
    plain->SetClipped(false);
    vt::AddRect(*c, 60, 10, 100, 50);
    THotSpot* round = vt::AddEllipse(*c, 110, 10, 150, 50);
    round->SetClipped(false);
    round->SetHoverColor(clAqua);
    plain->SetSelected(true);
    round->SetSelected(true);
    c->SetSelectionMode(Mode);
    const QByteArray data = WriteForm(&source);
    TReader reader(data);
    reader.ReadRootComponent(&Form);
    // The control belongs to Form, so the pointer is good only as long as Form lives. It is null
    // when no control of that name was read, and callers assert on that first.
    return dynamic_cast<TVistrel*>(Form.FindComponent("Vistrel1"));
}

TEST(VistrelForm, EveryHotSpotHasItsLooksBuiltAfterReading)
{
    TVistrelTestForm form;
    TVistrel* c = WriteAndReadThreeHotSpots(form, smSingleSelect);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->HotSpots()->Count(), 3);
    // Clipped or not, each look shows its colour over the picture, not a blank box.
    struct Case {
        // Expected colours of the hover and click looks. The selected look is red for all three
        // hot spots, so it has no column; only the ellipse was given a hover colour of its own.
        int index;
        TColor hover, click;
    };
    for (const Case& k : {Case{0, clYellow, clGray}, Case{1, clYellow, clGray}, Case{2, clAqua, clGray}}) {
        const THotSpot* s = c->HotSpots()->Items(k.index);
        // Looks are sampled in their own coordinates, not the picture's. Every hot spot here spans
        // 40 x 40, so (20, 20) is its middle and lies inside the ellipse too, although the ellipse
        // starts at x = 110 in the picture.
        EXPECT_EQ(s->HoverClippedBitmap()->Canvas().Pixels(20, 20), k.hover) << k.index;
        EXPECT_EQ(s->ClickClippedBitmap()->Canvas().Pixels(20, 20), k.click) << k.index;
        EXPECT_EQ(s->SelectClippedBitmap()->Canvas().Pixels(20, 20), clRed) << k.index;
    }
}

TEST(VistrelForm, SelectionsComeBackAsStored)
{
    // The mode is read after the hot spots, so it must not act on the stored selections.
    for (TSelectionMode mode : {smSingleSelect, smMultiSelectCtrl, smMultiSelect}) {
        // A new form for each mode, so FindComponent cannot return a control left from the
        // previous pass.
        TVistrelTestForm form;
        TVistrel* c = WriteAndReadThreeHotSpots(form, mode);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->HotSpots()->Count(), 3);
        EXPECT_EQ(c->SelectionMode(), mode);
        EXPECT_TRUE(c->HotSpots()->Items(0)->Selected()) << int(mode);
        EXPECT_FALSE(c->HotSpots()->Items(1)->Selected()) << int(mode);
        EXPECT_TRUE(c->HotSpots()->Items(2)->Selected()) << int(mode);
    }
    // Once read, selecting follows the mode again.
    TVistrelTestForm form;
    TVistrel* c = WriteAndReadThreeHotSpots(form, smSingleSelect);
    ASSERT_NE(c, nullptr);
    // Selecting the middle hot spot must clear both others, not just one, although single
    // selection could not have produced two selected hot spots by itself.
    c->HotSpots()->Items(1)->SetSelected(true);
    EXPECT_FALSE(c->HotSpots()->Items(0)->Selected());
    EXPECT_FALSE(c->HotSpots()->Items(2)->Selected());
}

TEST(VistrelForm, DefaultsThatAreLeftOut)
{
    struct Case {
        int interval;
        TSelectionMode mode;
        // Whether each property should appear in the text. 100 and smSingleSelect are the defaults
        // and are left out; 250 and smMultiSelect differ and must be written.
        bool intervalWritten, modeWritten;
    };
    for (const Case& k : {Case{100, smSingleSelect, false, false}, Case{250, smMultiSelect, true, true}}) {
        const QByteArray text = TFormText::BinaryToText(SampleForm(k.interval, k.mode));
        EXPECT_EQ(text.contains("BlinkInterval"), k.intervalWritten) << text.toStdString();
        EXPECT_EQ(text.contains("SelectionMode"), k.modeWritten);
        // These lines must be present in both passes, whatever the interval and mode. The check is
        // a plain substring search, so each entry pins the name and the value together.
        for (const char* always : {"AutoSize = False", "Color = clBlack", "HotSpotCursor = crHandPoint",
                                   "Transparent = False", "Stretch = True", "Version = '1.5.0.0'",
                                   "OnHotSpotClick = Vistrel1HotSpotClick", "Cursor = crCross"})
            EXPECT_TRUE(text.contains(always)) << always << "\n" << text.toStdString();
        // The equals sign keeps a name from matching inside longer words or values. "Hint =" still
        // matches the end of "ShowHint =", which does no harm because both must be absent.
        for (const char* left : {"Tag =", "Images =", "ShowHint =", "Visible =", "Hint ="})
            EXPECT_FALSE(text.contains(left)) << left;
    }
}

TEST(VistrelForm, HandlersOfTheWrongShapeAreRefused)
{
    TVistrelTestForm form;
    // Declared after its owner and therefore destroyed before it. In the other order the form
    // would still own a control living on the stack when it is torn down.
    TVistrel c(&form);
    struct Case {
        const char* event;
        const char* method;
        bool bound;
    };
    // A refusal is reported by the return value and not by an exception. The match is on
    // parameters as well as names: Vistrel1HotSpotClick exists but has one argument too many for
    // OnPaint, and an event the control does not have is refused in the same way.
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
        // The line to look for in the good text and the one that replaces it. The selection mode
        // case overwrites the cursor line because smSingleSelect is the default, so the good text
        // has no SelectionMode line to change.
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
        // If the writer's output changed, the replacement would find nothing and the good form
        // would be read. This stops with the real cause rather than a puzzling report that nothing
        // was thrown.
        ASSERT_TRUE(text.contains(k.from)) << k.what;
        text.replace(k.from, k.to);
        TVistrelTestForm form;
        // Converting the text and reading the form are both inside the block, so an error from
        // either step counts, as long as it derives from Exception.
        EXPECT_THROW(
            {
                TReader reader(TFormText::TextToBinary(text));
                reader.ReadRootComponent(&form);
            },
            Exception)
            << k.what;
    }
}

// Every platform property and event a control publishes, set away from its default, laid out
// as the text converter writes it.
const char* const PlatformPropertiesForm =
    "object Form: TVistrelTestForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 500\n"
    "  Height = 400\n"
    "  object Vistrel1: TVistrel\n"
    "    Tag = 7\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    Width = 300\n"
    "    Height = 150\n"
    "    Cursor = crCross\n"
    "    Hint = 'Pick one'\n"
    "    HelpType = htKeyword\n"
    "    HelpKeyword = 'map'\n"
    "    HelpContext = 42\n"
    "    AlignWithMargins = True\n"
    "    Margins.Left = 1\n"
    "    Margins.Top = 0\n"
    "    Margins.Right = 5\n"
    "    Align = alClient\n"
    "    Anchors = [akLeft, akRight, akBottom]\n"
    "    Constraints.MaxHeight = 300\n"
    "    Constraints.MaxWidth = 400\n"
    "    Constraints.MinHeight = 50\n"
    "    Constraints.MinWidth = 100\n"
    "    DragCursor = crNoDrop\n"
    "    DragKind = dkDock\n"
    "    DragMode = dmAutomatic\n"
    "    PopupMenu = PopupMenu1\n"
    "    ShowHint = True\n"
    "    Visible = False\n"
    "    AutoSize = False\n"
    "    Color = clBlack\n"
    "    HotSpotCursor = crDefault\n"
    "    HotSpots = <>\n"
    "    Transparent = False\n"
    "    Stretch = False\n"
    "    Version = '1.5.0.0'\n"
    "    OnClick = Vistrel1Click\n"
    "    OnMouseMove = Vistrel1MouseMove\n"
    "    OnMouseDown = Vistrel1MouseDown\n"
    "    OnMouseUp = Vistrel1MouseUp\n"
    "    OnDragDrop = Vistrel1DragDrop\n"
    "    OnDragOver = Vistrel1DragOver\n"
    "    OnEndDrag = Vistrel1EndDrag\n"
    "    OnStartDrag = Vistrel1StartDrag\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "  end\n"
    "end\n";

void ReadText(TComponent* Root, const QByteArray& Text)
{
    // Errors from the conversion and from the reader both pass through to the caller, which the
    // tests on malformed text depend on.
    TReader reader(TFormText::TextToBinary(Text));
    reader.ReadRootComponent(Root);
}

// The form with every platform property and event set, read into Form; its control, or null.
TVistrel* ReadPlatformPropertiesForm(TVistrelTestForm& Form)
{
    RegisterClass<TVistrel>();
    // The control refers to PopupMenu1 before the menu's own object appears in the text, so the
    // reference can be settled only once the menu has been created, and that needs its class
    // registered.
    RegisterClass<TPopupMenu>();
    ReadText(&Form, PlatformPropertiesForm);
    return dynamic_cast<TVistrel*>(Form.FindComponent("Vistrel1"));
}

TEST(VistrelForm, PlatformPropertiesReadAndWriteBackIdentically)
{
    TVistrelTestForm form;
    TVistrel* c = ReadPlatformPropertiesForm(form);
    ASSERT_NE(c, nullptr);

    // What was read, seen through the control's own accessors.
    EXPECT_EQ(c->Tag(), 7);
    EXPECT_EQ(c->HelpType(), htKeyword);
    EXPECT_EQ(c->HelpKeyword(), QStringLiteral("map"));
    EXPECT_EQ(c->HelpContext(), 42);
    EXPECT_TRUE(c->AlignWithMargins());
    // The text gives no Margins.Bottom, so the 3 is the default showing through, while Margins.Top
    // = 0 is stored because zero is not the default there.
    EXPECT_EQ(QList<int>({c->Margins()->Left(), c->Margins()->Top(), c->Margins()->Right(),
                          c->Margins()->Bottom()}),
              QList<int>({1, 0, 5, 3}));
    EXPECT_EQ(c->Align(), alClient);
    EXPECT_EQ(c->Anchors(), TAnchors(akLeft | akRight | akBottom));
    EXPECT_EQ(QList<int>({c->Constraints()->MaxHeight(), c->Constraints()->MaxWidth(),
                          c->Constraints()->MinHeight(), c->Constraints()->MinWidth()}),
              QList<int>({300, 400, 50, 100}));
    EXPECT_EQ(c->DragCursor(), crNoDrop);
    EXPECT_EQ(c->DragKind(), dkDock);
    EXPECT_EQ(c->DragMode(), dmAutomatic);
    EXPECT_EQ(c->PopupMenu(), form.FindComponent("PopupMenu1"));
    EXPECT_TRUE(c->ShowHint());
    EXPECT_FALSE(c->Visible());

    // Comparing the whole text covers order and layout as well as values. It also shows that
    // reading did not disturb the bounds: Left = 10 and Width = 300 are written back although
    // Align is alClient.
    EXPECT_EQ(TFormText::BinaryToText(WriteForm(&form)), QByteArray(PlatformPropertiesForm));

    // The menu going away leaves no reference behind, and nothing is written for it.
    delete form.FindComponent("PopupMenu1");
    EXPECT_EQ(c->PopupMenu(), nullptr);
    EXPECT_FALSE(TFormText::BinaryToText(WriteForm(&form)).contains("PopupMenu"));
}

TEST(VistrelForm, PlatformDefaultsAreLeftOut)
{
    TVistrelTestForm form;
    form.SetName("Form");
    auto* c = new TVistrel(&form);
    c->SetName("Vistrel1");
    EXPECT_EQ(c->DragCursor(), crDrag);
    EXPECT_EQ(c->Anchors(), TAnchors(akLeft | akTop));
    EXPECT_EQ(c->Margins()->Bottom(), 3);
    const QByteArray text = TFormText::BinaryToText(WriteForm(&form));
    // Several entries are deliberately only part of a name: "OnMouse" covers the down, move and up
    // events, "OnDrag" covers drop and over, and "Margins" covers AlignWithMargins and each single
    // margin.
    for (const char* left : {"HelpType", "HelpKeyword", "HelpContext", "AlignWithMargins", "Margins",
                             "Align =", "Anchors", "Constraints", "DragCursor", "DragKind", "DragMode",
                             "PopupMenu", "OnMouse", "OnDrag", "OnEndDrag", "OnStartDrag", "OnClick"})
        EXPECT_FALSE(text.contains(left)) << left << "\n" << text.toStdString();
}

TEST(VistrelForm, PointerAndDragEventsCallTheBoundHandlers)
{
    TVistrelTestForm form;
    TVistrel* c = ReadPlatformPropertiesForm(form);
    ASSERT_NE(c, nullptr);
    // Owned by the form but on the stack, so it is declared after the form and destroyed first. It
    // serves only as a drag source whose name can be logged.
    TPopupMenu source(&form);
    source.SetName("Source");
    form.Calls.clear();

    c->OnMouseDown(c, mbRight, ssShift | ssRight, 5, 6);
    c->OnMouseMove(c, ssCtrl, 7, 8);
    c->OnMouseUp(c, mbLeft, 0, -1, -1);
    c->OnDragDrop(c, &source, 3, 4);
    c->OnEndDrag(c, nullptr, 9, 10);
    // Starts false so that the first call has to set it. The second call then starts from true and
    // has to clear it, which shows that the reference is passed through in both directions.
    bool accept = false;
    c->OnDragOver(c, &source, 2, 1, dsDragMove, accept);
    EXPECT_TRUE(accept);
    c->OnDragOver(c, &source, 0, 1, dsDragLeave, accept);
    EXPECT_FALSE(accept);
    TDragObject* dragged = nullptr;
    c->OnStartDrag(c, dragged);
    EXPECT_EQ(dragged, &form.Dragged);
    // The lines follow the order of the calls above, with enums as numbers: dsDragMove is logged
    // as 2 and dsDragLeave as 1, and the null target of OnEndDrag as "nil".
    EXPECT_EQ(form.Calls, (QStringList{"down Vistrel1 1 17 5 6", "move Vistrel1 4 7 8",
                                       "up Vistrel1 0 0 -1 -1", "drop Vistrel1 Source 3 4",
                                       "end Vistrel1 nil 9 10", "over Vistrel1 Source 2 1 2",
                                       "over Vistrel1 Source 0 1 1", "start Vistrel1"}));

    // A handler whose parameters do not match the event is refused, whatever its name.
    struct Case {
        const char* event;
        const char* method;
        bool bound;
    };
    // Only the parameter list counts. Vistrel1MouseDown fits OnMouseUp because both take sender,
    // button, shift state and two integers, but it has a button too many for OnMouseMove.
    // Vistrel1EndDrag fits OnDragDrop for the same reason: two components and two integers.
    for (const Case& k : {Case{"OnMouseUp", "Vistrel1MouseDown", true},
                          Case{"OnMouseMove", "Vistrel1MouseDown", false},
                          Case{"OnMouseDown", "Vistrel1Click", false},
                          Case{"OnDragDrop", "Vistrel1EndDrag", true},
                          Case{"OnDragOver", "Vistrel1DragDrop", false},
                          Case{"OnStartDrag", "Vistrel1Click", false}})
        EXPECT_EQ(c->SetEventHandler(k.event, &form, k.method), k.bound) << k.event << " " << k.method;

    // An empty method name ("OnX = nil" in form data) unbinds.
    ASSERT_TRUE(c->SetEventHandler("OnHotSpotClick", &form, "Vistrel1HotSpotClick"));
    // One event was bound by reading the form, the other by the call just above, since the form
    // text has no OnHotSpotClick line. Both ways of binding must be undone alike.
    for (const char* event : {"OnDragOver", "OnHotSpotClick"}) {
        EXPECT_TRUE(c->SetEventHandler(event, &form, QString())) << event;
        EXPECT_TRUE(c->EventHandlerName(event).isEmpty()) << event;
    }
    EXPECT_FALSE(c->OnDragOver);
    EXPECT_FALSE(c->OnHotSpotClick);
    // Unbinding one event must leave the others bound.
    EXPECT_TRUE(c->OnDragDrop);
    const QByteArray written = TFormText::BinaryToText(WriteForm(&form));
    EXPECT_FALSE(written.contains("OnDragOver")) << written.toStdString();
    EXPECT_TRUE(written.contains("OnDragDrop = Vistrel1EndDrag"));  // rebound above

    QByteArray text(PlatformPropertiesForm);
    // The same unbinding reached through form data: "nil" must be accepted by the reader and must
    // leave no line when the form is written again.
    text.replace("OnDragOver = Vistrel1DragOver", "OnDragOver = nil");
    TVistrelTestForm other;
    ReadText(&other, text);
    EXPECT_FALSE(TFormText::BinaryToText(WriteForm(&other)).contains("OnDragOver"));
}

TEST(VistrelForm, ConstraintsLimitTheSize)
{
    struct Case {
        int minWidth, maxWidth, minHeight, maxHeight;
        int width, height;
        QSize expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 250, 90, {250, 90}},          // no limits
        {100, 400, 50, 300, 20, 1000, {100, 300}}, // below the minimum, above the maximum
        {100, 400, 50, 300, 500, 10, {400, 50}},
        {100, 400, 50, 300, 120, 60, {120, 60}},   // inside
        {300, 200, 0, 0, 250, 10, {200, 10}},      // a maximum below the minimum lowers it
    };
    for (const Case& k : cases) {
        TVistrel c(nullptr);
        // The order of the setters matters when the limits contradict each other, because the one
        // set last wins. With a minimum of 300 and then a maximum of 200, the minimum drops to 200
        // and a width of 250 becomes 200. Set the other way round, the maximum would rise to 300
        // and so would the width.
        c.Constraints()->SetMinWidth(k.minWidth);
        c.Constraints()->SetMaxWidth(k.maxWidth);
        c.Constraints()->SetMinHeight(k.minHeight);
        c.Constraints()->SetMaxHeight(k.maxHeight);
        c.SetWidth(k.width);
        c.SetHeight(k.height);
        EXPECT_EQ(QSize(c.Width(), c.Height()), k.expected) << k.width << "x" << k.height;
    }
    // New limits apply to the size the control already has.
    TVistrel c(nullptr);
    c.Constraints()->SetMaxWidth(120);
    EXPECT_EQ(c.Width(), 120);
    // Only the width was limited. The height keeps its initial 200, since a limit of 0 means none.
    EXPECT_EQ(c.Height(), 200);
    // A minimum above the maximum raises the maximum with it.
    c.Constraints()->SetMinWidth(150);
    EXPECT_EQ(c.Constraints()->MaxWidth(), 150);
    EXPECT_EQ(c.Width(), 150);
}

TEST(VistrelForm, MalformedPlatformPropertiesFailWithReadErrors)
{
    RegisterClass<TVistrel>();
    RegisterClass<TPopupMenu>();
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        // A part of the error text that must appear, usually the offending name, so that the error
        // points at the property or value that was changed.
        const char* message;
    };
    const Case cases[] = {
        {"unknown anchor", "[akLeft, akRight, akBottom]", "[akLeft, akMiddle]", "akMiddle"},
        {"unknown alignment", "alClient", "alSideways", "alSideways"},
        {"anchors not a set", "[akLeft, akRight, akBottom]", "akLeft", "Anchors"},
        {"negative limit", "Constraints.MinWidth = 100", "Constraints.MinWidth = -1", "negative"},
        {"unknown nested property", "Margins.Right = 5", "Margins.Middle = 5", "Middle"},
        {"menu that is not there", "PopupMenu = PopupMenu1", "PopupMenu = Nowhere", "Nowhere"},
        {"handler of the wrong shape", "OnMouseUp = Vistrel1MouseUp", "OnMouseUp = Vistrel1Click",
         "OnMouseUp"},
    };
    for (const Case& k : cases) {
        QByteArray text(PlatformPropertiesForm);
        ASSERT_TRUE(text.contains(k.from)) << k.what;
        text.replace(k.from, k.to);
        TVistrelTestForm form;
        // Written as try and catch because the message is checked too. Only EReadError is caught;
        // any other exception type leaves the test body and fails the test.
        try {
            ReadText(&form, text);
            ADD_FAILURE() << k.what << ": no error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(k.message)))
                << k.what << ": " << e.what();
        }
    }
}

TEST(VistrelForm, ALookNoBitmapCanHoldIsRefusedOnceTheFormIsRead)
{
    // Checked when the whole form is read, since properties read later (Stretch, the
    // picture, the control's size) decide a look's size.
    RegisterClass<TVistrel>();
    QByteArray text = TFormText::BinaryToText(SampleForm(100, smSingleSelect));
    // The outline has the right edge, x = 90, at two points, and both have to move together. The
    // count guards the replacement: the hot spot then runs from 30 to 90000 and from 40 to 100,
    // which gives the 89970 x 60 in the expected message.
    ASSERT_EQ(text.count("  90.0\n"), 2);
    text.replace("  90.0\n", "  90000.0\n");
    TVistrelTestForm form;
    try {
        TReader(TFormText::TextToBinary(text)).ReadRootComponent(&form);
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().toStdString(), "Picture size 89970 x 60 is too large at Form.Vistrel1, once read");
    }
    auto* c = dynamic_cast<TVistrel*>(form.FindComponent("Vistrel1"));
    ASSERT_NE(c, nullptr);
    // The control stays in the form after the failed read, so its loading flags must be cleared on
    // the error path as well; otherwise it would remain in the loading state for good.
    EXPECT_FALSE(c->ComponentState() & (csLoading | csReading));
}

// Form data the fuzzer found: read, written and read again. A form the reader accepts must
// write back to one it accepts, settling to the same bytes; otherwise the first read refuses it.
QByteArray ReadFormFile(const char* Name)
{
    // The class name is swapped together with the length byte before it, 11 for TFuzzWindow and 16
    // for TVistrelTestForm. Each swap makes the data five bytes longer, so offsets in expected
    // messages count in the changed data, not in the file on disk.
    QFile file(QStringLiteral(TEST_DATA_DIR "/forms/") + QLatin1String(Name));
    // A fatal assertion cannot be used in a function that returns a value. If the file does not
    // open, the result is empty and the caller's own assertion stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name;
    // Found with a window class of its own; read into the test's window class instead.
    return file.readAll().replace(QByteArray("\x0bTFuzzWindow"), QByteArray("\x10TVistrelTestForm"));
}

QByteArray ReadAndWrite(const QByteArray& Data)
{
    // A fresh form for every pass, so that only the bytes carry anything from one round to the
    // next.
    TVistrelTestForm form;
    TReader(Data).ReadRootComponent(&form);
    return WriteForm(&form);
}

TEST(VistrelForm, FormsThatReadWriteBackAsFormsThatRead)
{
    RegisterClass<TVistrel>();
    RegisterClass<TPopupMenu>();
    struct Case {
        const char* file;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        // An outline that grows beyond any bitmap after Clipped was read, on a control of no
        // height: its looks stay empty, whatever order the properties come in.
        {"outline-grown-after-clipped.bin", ""},
        // Extents written again after the outline: written back, they would be the outline's.
        {"property-after-outline.bin",
         "Property ID follows the custom property PolyPoints at Form1.Vistrel1.HotSpots[0].ID, offset 269"},
    };
    for (const Case& k : cases) {
        const QByteArray data = ReadFormFile(k.file);
        ASSERT_FALSE(data.isEmpty()) << k.file;
        QByteArray once;
        // The first read decides which kind of case this is. A refusal must match the expected
        // text exactly, so a file listed as accepted, with an empty text, fails here and shows the
        // reason it was refused.
        try {
            once = ReadAndWrite(data);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), k.refusal) << k.file;
            continue;
        }
        // Reached only when the form was read, so a case that expects a refusal fails at this
        // point.
        EXPECT_STREQ(k.refusal, "") << k.file << " was accepted";
        QByteArray twice, thrice;
        try {
            twice = ReadAndWrite(once);
            thrice = ReadAndWrite(twice);
        } catch (const Exception& e) {
            ADD_FAILURE() << k.file << ": the written form does not read back: " << e.what();
            continue;
        }
        // The second and third outputs are compared, not the first, since the first write may
        // still normalise what the file held. Comparing inside EXPECT_TRUE also keeps the binary
        // data out of the failure message.
        EXPECT_TRUE(thrice == twice) << k.file << " reads back differently";
    }
}

#include "VistrelFormTest.moc"
