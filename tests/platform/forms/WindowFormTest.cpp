// A window read from its form data: the window platform's published properties, events bound
// to the window's methods, OnCreate after the whole form, and the same text written back.
#include <vistrel/core/WholeFile.h>
#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/Button.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/forms/FormResource.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/widgets/Label.h>
#include <vistrel/widgets/MessageBox.h>
#include <vistrel/widgets/Panel.h>
#include <vistrel/forms/Writer.h>

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Turns a form described as text into binary form data on disk, loads that into a TTestWindow and
// checks the live widgets, then writes the window out as text again. Fixture owns the application
// and the temporary folder, and its Load is the way each test gets a window. The form text names
// the window's invokable methods as event handlers; each appends a line to SeenAtCreate, so one
// list shows which handlers ran, for whom and in what order. Each test calls Initialize on the
// application before its first Load.
class TTestWindow : public TForm {
    Q_OBJECT
public:
    explicit TTestWindow(TComponent* AOwner) : TForm(AOwner) {}
    Q_INVOKABLE void FormCreate(TComponent* Sender)
    {
        // A null from the cast gives label=0 at the end of the line, so a wrong Label2 shows up as
        // a failed string comparison and not as a crash inside the handler.
        auto* label = dynamic_cast<TLabel*>(FindComponent("Label2"));
        // Everything has been read and Loaded has run: the label is sized to its text.
        SeenAtCreate << QStringLiteral("create %1 components=%2 loading=%3 label=%4")
                            .arg(Sender->Name())
                            .arg(ComponentCount())
                            .arg((ComponentState() & csLoading) != 0)
                            .arg(label && label->Width() == label->TextExtent().width());
    }
    Q_INVOKABLE void FormClose(TComponent* Sender, TCloseAction& Action)
    {
        SeenAtCreate << "close " + Sender->Name();
        // Action is a reference, so the choice goes back to the code that is closing the window;
        // the first test depends on it to see the window deleted.
        Action = caFree;
    }
    Q_INVOKABLE void Button1Click(TComponent* Sender) { SeenAtCreate << "button " + Sender->Name(); }
    Q_INVOKABLE void Label1Click(TLabel* Sender) { SeenAtCreate << "label " + Sender->Caption(); }
    // Filled by all four handlers, not only by FormCreate: entry 0 is the create line, and clicks
    // and the close follow in the order they happen.
    QStringList SeenAtCreate;
};

// Property order and indentation matter here, because the write-back test compares the writer's
// output with this text character by character. The sizes %1 to %4 stay open since Label2 and
// Label3 fit themselves to their text, which depends on the fonts present. Button1 stands before
// Panel1 but has the higher TabOrder, so tab order can be told from creation order.
const char* const WindowText = R"(object Form1: TTestWindow
  Left = 0
  Top = 0
  Caption = 'Test window'
  ClientHeight = 200
  ClientWidth = 300
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  OnClose = FormClose
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 25
    Cursor = crHandPoint
    AutoSize = False
    Caption = 'example.org'
    Font.Color = clBlue
    Font.Height = -21
    Font.Name = 'Tahoma'
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = Label1Click
  end
  object Label2: TLabel
    Left = 8
    Top = 40
    Width = %1
    Height = %2
    Caption = 'Plain & simple'
  end
  object Button1: TButton
    Left = 8
    Top = 60
    Width = 161
    Height = 25
    Caption = 'Start new quiz'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Panel1: TPanel
    Left = 8
    Top = 100
    Width = 200
    Height = 41
    BevelOuter = bvLowered
    Caption = 'Motherboard'
    TabOrder = 0
    object Label3: TLabel
      Left = 4
      Top = 4
      Width = %3
      Height = %4
      Caption = 'Inside'
    end
  end
end
)";

// The window text with the auto-sized labels' sizes filled in.
QByteArray WindowTextSized(const QSize& Label2, const QSize& Label3)
{
    // Each arg call fills the lowest numbered placeholder still left, so the order of the calls
    // must stay width, height, width, height.
    return QString::fromLatin1(WindowText)
        .arg(Label2.width())
        .arg(Label2.height())
        .arg(Label3.width())
        .arg(Label3.height())
        .toLatin1();
}

struct Fixture {
    Fixture() { SetMessageBoxHook([this](const QString&, const QString& Text) { Messages << Text; }); }
    // The hook captures this, so it has to be removed here; a later message would otherwise be
    // appended to a destroyed list.
    ~Fixture() { SetMessageBoxHook(nullptr); }
    // Writes Text as binary form data to a file and loads a new window from it.
    TTestWindow* Load(const QByteArray& Text)
    {
        // The counter gives form1, form2 and so on, so a second Load in the same test does not
        // overwrite the first file.
        const QString path = dir.filePath(QStringLiteral("form%1").arg(++files));
        EXPECT_EQ(WriteWholeFile(path, TFormText::TextToBinary(Text)), QString());
        // The application is the owner, so tests keep a plain pointer and never delete the window.
        // When LoadForm throws, the caller gets no pointer at all.
        auto* window = new TTestWindow(&app);
        LoadForm(window, path);
        return window;
    }
    TApplication app;
    QTemporaryDir dir;
    int files = 0;
    QStringList Messages;
};

template <class T>
T* Find(TComponent& Root, const char* Name)
{
    auto* c = dynamic_cast<T*>(Root.FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

QByteArray Written(TComponent* Root)
{
    TWriter writer;
    writer.WriteRootComponent(Root);
    return TFormText::BinaryToText(writer.Data());
}

}  // namespace

TEST(WindowForm, ReadsTheWindowThenRunsOnCreate)
{
    Fixture f;
    f.app.Initialize();
    TTestWindow* w = f.Load(WindowTextSized({1, 1}, {1, 1}));
    // The five components are Label1, Label2, Button1, Panel1 and the nested Label3, which counts
    // for the form although its parent is the panel. The sizes given were 1 x 1, so label=1 proves
    // that loading measured the text.
    EXPECT_EQ(w->SeenAtCreate, QStringList{"create Form1 components=5 loading=0 label=1"});
    EXPECT_EQ(w->Caption(), "Test window");
    EXPECT_EQ(w->windowTitle(), "Test window");
    EXPECT_EQ(QSize(w->ClientWidth(), w->ClientHeight()), QSize(300, 200));
    EXPECT_EQ(w->Position(), poScreenCenter);

    auto* link = Find<TLabel>(*w, "Label1");
    auto* plain = Find<TLabel>(*w, "Label2");
    auto* button = Find<TButton>(*w, "Button1");
    auto* panel = Find<TPanel>(*w, "Panel1");
    auto* inside = Find<TLabel>(*w, "Label3");
    ASSERT_TRUE(link && plain && button && panel && inside);
    EXPECT_EQ(link->Font()->Style(), TFontStyles(fsUnderline));
    EXPECT_EQ(link->Font()->Color(), clBlue);
    EXPECT_EQ(link->Cursor(), crHandPoint);
    EXPECT_EQ(link->Width(), 60);  // not auto-sized
    EXPECT_FALSE(link->ParentFont());
    EXPECT_TRUE(plain->ParentFont());
    EXPECT_EQ(plain->Font()->Height(), -11);
    EXPECT_EQ(inside->Parent(), panel);
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    EXPECT_EQ(panel->Caption(), "Motherboard");
    EXPECT_EQ(button->TabOrder(), 1);
    EXPECT_EQ(panel->nextInFocusChain(), button);  // tab order 0 comes first

    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    QPointer<TTestWindow> alive(w);
    w->Close();
    // Reading w after Close works because caFree only schedules the deletion; the pending delete
    // is delivered by the next statement.
    EXPECT_EQ(w->SeenAtCreate.mid(1), (QStringList{"label example.org", "button Button1", "close Form1"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // caFree
}

TEST(WindowForm, WritesBackWhatItRead)
{
    Fixture f;
    f.app.Initialize();
    TTestWindow* w = f.Load(WindowTextSized({1, 1}, {1, 1}));
    auto size = [&](const char* name) {
        const TLabel* l = Find<TLabel>(*w, name);
        return QSize(l->Width(), l->Height());
    };
    // The expected text takes the sizes measured after loading, so only the two auto-sized labels
    // may differ from the 1 x 1 that was read.
    const QByteArray expected = WindowTextSized(size("Label2"), size("Label3"));
    const QByteArray written = Written(w);
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    // What was written reads back into an equal window.
    EXPECT_EQ(Written(f.Load(written)).toStdString(), expected.toStdString());
}

TEST(WindowForm, MalformedWindowDataFailsCleanly)
{
    Fixture f;
    f.app.Initialize();
    const QByteArray good = WindowTextSized({1, 1}, {1, 1});
    struct Case {
        const char* what;
        QByteArray from, to;
    };
    const Case cases[] = {
        {"huge font", "Font.Height = -21", "Font.Height = -50000"},
        {"unknown style", "Font.Style = [fsUnderline]", "Font.Style = [fsBlinking]"},
        {"unknown position", "Position = poScreenCenter", "Position = poNowhere"},
        {"window beyond any screen", "ClientWidth = 300", "ClientWidth = 300000"},
        {"no resolution", "PixelsPerInch = 96", "PixelsPerInch = 0"},
        {"bevel of no width", "BevelOuter = bvLowered", "BevelWidth = 0"},
        {"creation handler missing", "OnCreate = FormCreate", "OnCreate = Missing"},
        {"closing handler of the wrong shape", "OnClose = FormClose", "OnClose = Button1Click"},
        {"click handler of the wrong shape", "OnClick = Button1Click", "OnClick = FormClose"},
        {"unknown class", "object Button1: TButton", "object Button1: TToggle"},
    };
    for (const Case& k : cases) {
        QByteArray text = good;
        // Without this check a misspelt pattern would leave the good text unchanged, and the
        // missing exception would point at the loader instead of the table.
        ASSERT_TRUE(text.contains(k.from)) << k.what;
        text.replace(k.from, k.to);
        EXPECT_THROW(f.Load(text), EReadError) << k.what;
    }
    EXPECT_TRUE(f.Messages.isEmpty());
}

#include "WindowFormTest.moc"
