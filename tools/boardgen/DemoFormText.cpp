/*
 * Turns the photograph, the parts and their highlight pictures into the demo window's form text.
 * Build appends to a TTextOut line by line, nesting the window, its controls and the hot spots by
 * an explicit depth, so each opening line needs its matching "end" or ">" at the same depth.
 * Pictures pass through TPicture, whose WriteData supplies the bytes that Binary then prints as
 * hex. The finished text is converted to binary and back before it is returned.
 */
#include "DemoFormText.h"

#include <vistrel/graphics/Bitmap.h>
#include <vistrel/stream/ExtendedText.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/graphics/Picture.h>

#include <QPainter>
#include <QString>
#include <cmath>
#include <limits>

namespace {

// Doubles each quote inside the text and wraps the result in quotes, so O'Key becomes 'O''Key'.
QByteArray Quoted(const QString& Text)
{
    // The form text is built as Latin-1 bytes, so a hint or name has to stay within that character
    // set to survive.
    QByteArray escaped = Text.toLatin1();
    escaped.replace('\'', "''");
    return '\'' + escaped + '\'';
}

// Whole-number coordinates travel as integers, the others as extended floats.
QByteArray Coordinate(double Value)
{
    // 12.0 is written as 12, while 12.5 takes the extended route. The bound keeps integers within
    // 32 bits; since it tests the magnitude, -2147483648 also goes out as an extended value.
    if (std::floor(Value) == Value && std::fabs(Value) <= std::numeric_limits<int32_t>::max())
        return QByteArray::number(qint64(Value));
    return *ExtendedToText(TExtended::FromDouble(Value));
}

// Builds the text one property per line; binary data and lists continue on indented lines.
class TTextOut {
public:
    // Only the first line of Text receives the indent and only its end a line break, so multi-line
    // values must bring their own inner ones.
    void Line(int Depth, const QByteArray& Text) { FText += Indent(Depth) + Text + '\n'; }
    void Property(int Depth, const char* Name, const QByteArray& Value)
    {
        // Value is written exactly as given: strings must arrive already quoted, names and numbers
        // bare.
        Line(Depth, QByteArray(Name) + " = " + Value);
    }
    void Binary(int Depth, const char* Name, const QByteArray& Data)
    {
        QByteArray text = QByteArray(Name) + " = {";
        const QByteArray hex = Data.toHex().toUpper();
        // 64 digits are 32 bytes a line. 40 bytes give 80 digits, hence one line of 64 and one of
        // 16. Empty data skips the loop and leaves {}.
        for (qsizetype at = 0; at < hex.size(); at += 64) text += '\n' + Indent(Depth + 1) + hex.mid(at, 64);
        Line(Depth, text + '}');
    }
    void List(int Depth, const char* Name, const QList<QByteArray>& Values)
    {
        QByteArray text = QByteArray(Name) + " = (";
        for (const QByteArray& v : Values) text += '\n' + Indent(Depth + 1) + v;
        // The closing bracket follows the last value directly, without a line of its own.
        Line(Depth, text + ')');
    }
    QByteArray Text() const { return FText; }

private:
    static QByteArray Indent(int Depth) { return QByteArray(2 * Depth, ' '); }
    QByteArray FText;
};

// Writes one collection item: "item" and "end" at depth 3, its properties one level deeper.
void WriteHotSpot(TTextOut& Out, const TBoardPart& Part, const QImage& Highlight)
{
    constexpr int d = 4;
    Out.Line(3, "item");
    // Whatever is not an ellipse is written as a polygon.
    Out.Property(d, "ShapeType", Part.ShapeType == stEllipse ? "stEllipse" : "stPolygon");
    Out.Property(d, "Hint", Quoted(Part.Hint));
    // An unnamed part gets no Name line at all, rather than an empty string.
    if (!Part.Name.isEmpty()) Out.Property(d, "Name", Quoted(Part.Name));
    Out.Property(d, "ID", "0");
    Out.Property(d, "X", QByteArray::number(Part.Box.x()));
    Out.Property(d, "Y", QByteArray::number(Part.Box.y()));
    Out.Property(d, "Width", QByteArray::number(Part.Box.width()));
    Out.Property(d, "Height", QByteArray::number(Part.Box.height()));
    Out.Binary(d, "HoverImage.Data", TDemoFormText::BitmapData(Highlight));
    if (Part.EmptyClickImage) Out.Binary(d, "ClickImage.Data", TDemoFormText::EmptyBitmapData());
    Out.Property(d, "Clipped", "True");
    Out.Property(d, "Down", "False");
    Out.Property(d, "ShowClick", "False");
    // Vertex count and angle, then each vertex's x and y.
    QList<QByteArray> points{QByteArray::number(qsizetype(Part.Outline.size())), "0"};
    // The list holds 2 + 2n entries: a four-cornered outline gives "4", "0" and eight coordinates.
    for (const QPointF& v : Part.Outline) points << Coordinate(v.x()) << Coordinate(v.y());
    Out.List(d, "PolyPoints", points);
    Out.Line(3, "end");
}

}  // namespace

// Copies the image into a 24-bit bitmap owned by a temporary picture and returns that picture's
// data.
QByteArray TDemoFormText::BitmapData(const QImage& Image)
{
    TPicture picture;
    TBitmap* bitmap = picture.Bitmap();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Image.width(), Image.height());
    // The painter is a temporary, so painting has ended by the semicolon, before WriteData reads
    // the bitmap.
    QPainter(&*bitmap->MutableImage()).drawImage(0, 0, Image);
    return picture.WriteData();
}

QByteArray TDemoFormText::EmptyBitmapData()
{
    TPicture picture;
    // Called for its effect on the picture alone; the result is dropped and no size is set.
    picture.Bitmap();
    return picture.WriteData();
}

QByteArray TDemoFormText::JpegData(const QByteArray& File)
{
    TPicture picture;
    // The JPEG bytes are handed over as they are, not re-encoded from pixels, which would lose
    // quality again.
    picture.LoadFromData(File);
    return picture.WriteData();
}

QByteArray TDemoFormText::Build(const QByteArray& Photo, const std::vector<TBoardPart>& Parts,
                                const std::vector<QImage>& Highlights)
{
    TTextOut out;
    out.Line(0, "object Form1: TForm1");
    // Caption and Font.Name carry their own quotes because Property adds none.
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Left", "315"}, {"Top", "136"},
                                      {"Width", "426"}, {"Height", "385"}, {"Caption", "'Vistrel demo '"},
                                      {"Color", "clBtnFace"}, {"Font.Color", "clWindowText"},
                                      {"Font.Height", "-11"}, {"Font.Name", "'MS Sans Serif'"},
                                      {"Font.Style", "[]"}, {"PixelsPerInch", "96"}})
        out.Property(1, name, value);
    out.Line(1, "object Vistrel1: TVistrelLite");
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Left", "8"}, {"Top", "24"},
                                      {"Width", "400"}, {"Height", "265"}, {"AutoSize", "True"},
                                      {"Color", "clBlack"}, {"HotSpotCursor", "crDefault"}})
        out.Property(2, name, value);
    out.Line(2, "HotSpots = <");
    // Parts and Highlights are paired by index, so Highlights needs at least as many entries as
    // Parts, in the same order.
    for (std::size_t i = 0; i < Parts.size(); ++i) WriteHotSpot(out, Parts[i], Highlights[i]);
    out.Line(2, ">");
    out.Binary(2, "Picture.Data", JpegData(Photo));
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"ShowHint", "True"},
                                      {"Transparent", "False"}, {"Stretch", "False"},
                                      {"OnHotSpotEnter", "Vistrel1HotSpotEnter"},
                                      {"OnHotSpotExit", "Vistrel1HotSpotExit"},
                                      {"OnHotSpotClick", "Vistrel1HotSpotClick"}})
        out.Property(2, name, value);
    out.Line(1, "end");
    out.Line(1, "object Label1: TLabel");
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Left", "8"}, {"Top", "8"},
                                      {"Width", "127"}, {"Height", "13"},
                                      {"Caption", "'Explore the motherboard ...'"}})
        out.Property(2, name, value);
    out.Line(1, "end");
    out.Line(1, "object Panel1: TPanel");
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Left", "8"}, {"Top", "296"},
                                      {"Width", "401"}, {"Height", "41"}, {"TabOrder", "0"}})
        out.Property(2, name, value);
    out.Line(1, "end");
    out.Line(0, "end");
    // The round trip makes the parser read what was just written, and the text returned is the
    // converter's own layout, not the spacing of TTextOut.
    return TFormText::BinaryToText(TFormText::TextToBinary(out.Text()));
}
