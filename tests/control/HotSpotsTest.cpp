// The hot-spot collection: rescaling, assignment, batch updates, and the persisted outline.
#include <vistrel/core/Exceptions.h>
#include "FakeOwner.h"
#include <vistrel/control/HotSpots.h>
#include "ModelPictures.h"
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Built from position and size, so expectations read as x, y, width, height, while SetBounds takes
// left, top, right, bottom: SetBounds(10, 20, 40, 60) gives QRect(10, 20, 30, 40).
QRect Extents(const THotSpot& s) { return QRect(s.X(), s.Y(), s.Width(), s.Height()); }

// Catches the procedures a DefineProperties hook hands to the filer.
class CaptureFiler : public TFiler {
public:
    // The procedures are kept instead of run, so a test decides when to call them and with which
    // reader or writer. A second property would replace the first pair, which is why the name list
    // is checked as well.
    void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                        bool HasData) override
    {
        names << Name;
        read = std::move(ReadData);
        write = std::move(WriteData);
        hasData = HasData;
    }
    // Only the name is recorded, enough to make the name check in WritePolyPoints fail if a hot
    // spot started to define a binary property too.
    void DefineBinaryProperty(const QString& Name, BinaryReadProc, BinaryWriteProc, bool) override
    {
        names << Name;
    }
    QStringList names;
    ReaderProc read;
    WriterProc write;
    bool hasData = false;
};

// Runs the captured write procedure against a bare writer, so the result holds the property's
// value alone, without its name or an enclosing object. It also expects exactly one property,
// flagged as having data, even for a hot spot without vertices.
QByteArray WritePolyPoints(THotSpot& spot)
{
    CaptureFiler filer;
    spot.DefineProperties(filer);
    EXPECT_EQ(filer.names, QStringList{"PolyPoints"});
    EXPECT_TRUE(filer.hasData);
    TWriter writer;
    filer.write(writer);
    return writer.Data();
}

// Feeds the bytes through the captured read procedure. The end check catches a reader that takes
// the values but leaves the list's closing byte behind.
void ReadPolyPoints(THotSpot& spot, const QByteArray& data)
{
    CaptureFiler filer;
    spot.DefineProperties(filer);
    TReader reader(data);
    filer.read(reader);
    EXPECT_TRUE(reader.AtEnd());
}

// Value builders for hand-made lists.
QByteArray Int8(int v) { return QByteArray("\x02", 1) + char(v); }
// Tag byte 3, then two bytes with the low one first: 300 becomes 03 2C 01.
QByteArray Int16(int v)
{
    // The length must be given because the literal holds zero bytes; taken as a plain C string it
    // would end after the tag and leave no room for the number stored next.
    QByteArray b("\x03\0\0", 3);
    qToLittleEndian<qint16>(v, b.data() + 1);
    return b;
}
// Tag byte 21 followed by the eight bytes of the double, low byte first.
QByteArray Double(double v)
{
    QByteArray b(9, '\0');
    b[0] = 21;
    qToLittleEndian(v, b.data() + 1);
    return b;
}
// Tag byte 1 opens the list and a zero byte closes it. The closing length is explicit, since a
// zero byte would otherwise count as an empty string.
QByteArray List(const QByteArray& values) { return QByteArray("\x01", 1) + values + QByteArray("\0", 1); }
const QByteArray Extended224 = QByteArray::fromHex("05" "00000000000000e0" "0640");

}  // namespace

TEST(HotSpots, RescaleMapsBoundsAndRoundsHalvesToEven)
{
    FakeOwner owner;
    owner.HotSpots.SetReferenceWidth(200);
    owner.HotSpots.SetReferenceHeight(200);
    THotSpot* r = owner.HotSpots.Add();
    r->SetBounds(10, 20, 40, 60);
    // Width doubles and height halves: x 10..40 becomes 20..80 and y 20..60 becomes 10..30, hence
    // a 60 by 20 rectangle at (20, 10). The corner points have to follow the bounds, and the new
    // size becomes the reference.
    owner.HotSpots.Rescale(400, 100);
    EXPECT_EQ(Extents(*r), QRect(20, 10, 60, 20));
    EXPECT_EQ(r->GetPoints(), (TPoints{{20, 10}, {80, 10}, {80, 30}, {20, 30}}));
    EXPECT_EQ(owner.HotSpots.ReferenceWidth(), 400);
    EXPECT_EQ(owner.HotSpots.ReferenceHeight(), 100);
    // The single repaint request belongs to Rescale; adding a hot spot and setting its bounds asks
    // for none, as the skipped cases in the next test show with a count of 0.
    EXPECT_EQ(owner.Invalidates, 1);

    THotSpots list(nullptr);
    list.SetReferenceWidth(20);
    list.SetReferenceHeight(20);
    THotSpot* a = list.Add();
    a->SetBounds(5, 5, 15, 15);
    THotSpot* b = list.Add();
    b->SetBounds(7, 7, 15, 15);
    // Half scale turns 5 into 2.5 and 7 into 3.5. Both are needed to pin the rule: rounding halves
    // up would give 3 and 4, cutting off would give 2 and 3, and only halves to even gives 2 and
    // 4.
    list.Rescale(10, 10);
    EXPECT_EQ(a->X(), 2);
    EXPECT_EQ(b->X(), 4);
}

TEST(HotSpots, RescaleIsSkippedForZeroSizesAndWhileReading)
{
    struct Case {
        int refW, refH, newW, newH;
        TComponentState state;
    };
    // The first four cases each have one zero among the reference and new sizes. The last two have
    // usable sizes and a factor of 2, so only the owner's state can hold the rescale back.
    for (const Case& c : {Case{0, 100, 200, 200, 0}, Case{100, 0, 200, 200, 0}, Case{100, 100, 0, 200, 0},
                          Case{100, 100, 200, 0, 0}, Case{100, 100, 200, 200, csLoading},
                          Case{100, 100, 200, 200, csReading}}) {
        FakeOwner owner;
        owner.State = c.state;
        owner.HotSpots.SetReferenceWidth(c.refW);
        owner.HotSpots.SetReferenceHeight(c.refH);
        THotSpot* s = owner.HotSpots.Add();
        s->SetBounds(10, 10, 20, 20);
        owner.HotSpots.Rescale(c.newW, c.newH);
        EXPECT_EQ(Extents(*s), QRect(10, 10, 10, 10));
        // A skipped rescale leaves the reference size alone too, so the bounds and the size they
        // are measured against still belong together.
        EXPECT_EQ(owner.HotSpots.ReferenceWidth(), c.refW);
        EXPECT_EQ(owner.Invalidates, 0);
    }
}

TEST(HotSpots, RescaleToTheSameSizeRegeneratesEllipses)
{
    FakeOwner owner;
    owner.HotSpots.SetReferenceWidth(100);
    owner.HotSpots.SetReferenceHeight(100);
    THotSpot* plain = owner.HotSpots.Add();
    plain->SetShapeType(stEllipse);
    plain->SetBounds(0, 0, 60, 30);
    const TPoints before = plain->GetPoints();
    THotSpot* turned = owner.HotSpots.Add();
    turned->SetShapeType(stEllipse);
    turned->SetBounds(0, 0, 60, 30);
    turned->SetAngle(90);
    // A quarter turn about the centre (30, 15) swaps the sides: 30 wide from x 15, 60 high from y
    // -15.
    ASSERT_EQ(Extents(*turned), QRect(15, -15, 30, 60));
    THotSpot* poly = owner.HotSpots.Add();
    poly->SetShapeType(stPolygon);
    // Fractional coordinates would show at once if a same-size rescale rounded polygon vertices.
    poly->SetPoints({{1.25, 1}, {50, 3}, {20, 40.5}});
    const TPoints polyBefore = poly->GetPoints();

    owner.HotSpots.Rescale(100, 100);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Regenerated ellipse points are compared with a tolerance, since they are computed anew,
        // while the polygon further down must match exactly.
        EXPECT_NEAR(plain->GetPoints()[i].x(), before[i].x(), 1e-9);
        EXPECT_NEAR(plain->GetPoints()[i].y(), before[i].y(), 1e-9);
    }
    // The ellipse inscribed in the turned extents (30 x 60), turned again: 60 x 30.
    EXPECT_EQ(Extents(*turned), QRect(0, 0, 60, 30));
    // The angle stays 90 although the extents are back to 60 by 30, so repeating a same-size
    // rescale is not neutral for a turned ellipse: the extents swap sides.
    EXPECT_EQ(turned->Angle(), 90);
    EXPECT_EQ(poly->GetPoints(), polyBefore);
}

TEST(HotSpots, AssignCopiesHotSpotsAndReferenceSizeAndResetsIndexes)
{
    THotSpots source(nullptr);
    source.SetReferenceWidth(321);
    source.SetReferenceHeight(123);
    for (int i = 0; i < 3; ++i) {
        THotSpot* s = source.Add();
        s->SetID(i + 1);
        s->SetBounds(i, i, i + 10, i + 10);
    }
    FakeOwner owner;
    // Starts with more hot spots than the source has, so leftovers would show in the count.
    for (int i = 0; i < 5; ++i) owner.HotSpots.Add();
    owner.HotSpots.Assign(&source);
    ASSERT_EQ(owner.HotSpots.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owner.HotSpots.Items(i)->ID(), i + 1);
        EXPECT_EQ(Extents(*owner.HotSpots.Items(i)), QRect(i, i, 10, 10));
    }
    EXPECT_EQ(owner.HotSpots.ReferenceWidth(), 321);
    EXPECT_EQ(owner.HotSpots.ReferenceHeight(), 123);
    EXPECT_EQ(owner.HoverIndex, -1);
    EXPECT_EQ(owner.PressedIndex, -1);
    // Contents are copied but ownership is not: the list keeps its own control and persistent
    // owner, and the copied items belong to this list rather than to the source.
    EXPECT_EQ(owner.HotSpots.OwnerControl(), &owner);
    EXPECT_EQ(owner.HotSpots.GetOwner(), &owner.Persistent);
    EXPECT_EQ(owner.HotSpots.Items(0)->OwnerList(), &owner.HotSpots);

    owner.HoverIndex = owner.PressedIndex = 2;
    // Self-assignment must keep the items, which a plain clear-then-copy would lose. The indexes
    // were set to 2 just before, so the -1 below proves that they are reset even here.
    owner.HotSpots.Assign(&owner.HotSpots);
    EXPECT_EQ(owner.HotSpots.Count(), 3);
    EXPECT_EQ(owner.HotSpots.Items(2)->ID(), 3);
    EXPECT_EQ(owner.HoverIndex, -1);
    EXPECT_EQ(owner.PressedIndex, -1);
}

TEST(HotSpots, AssignRefusesEverythingButHotSpots)
{
    FakeOwner owner;
    owner.HotSpots.Add();
    TCollection other(&TCollectionItem::staticMetaObject, [](TCollection* c) { return new TCollectionItem(c); });
    other.Add();
    struct Case {
        const TPersistent* source;
        const char* message;
    };
    for (const Case& c : {Case{nullptr, "Cannot assign a nil to a THotSpots"},
                          Case{&owner.Persistent, "Cannot assign a TPersistent to a THotSpots"},
                          Case{&other, "Cannot assign a TCollection to a THotSpots"}}) {
        try {
            owner.HotSpots.Assign(c.source);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // The refusal has to come before the list is emptied, so the one existing hot spot
        // survives each failed attempt.
        EXPECT_EQ(owner.HotSpots.Count(), 1);
    }
}

TEST(HotSpots, EveryEndOfABatchResetsTheIndexes)
{
    FakeOwner owner;
    owner.HotSpots.BeginUpdate();
    owner.HotSpots.BeginUpdate();
    // Closes only the inner batch; the indexes must already be reset although the outer one is
    // still open.
    owner.HotSpots.EndUpdate();
    EXPECT_EQ(owner.HoverIndex, -1);
    EXPECT_EQ(owner.PressedIndex, -1);
    // Set to something else so that the reset by the outermost EndUpdate can be told from the
    // earlier one.
    owner.HoverIndex = owner.PressedIndex = 3;
    owner.HotSpots.EndUpdate();
    EXPECT_EQ(owner.HoverIndex, -1);
    EXPECT_EQ(owner.PressedIndex, -1);
}

TEST(HotSpots, ItemsOutOfRangeIsAListError)
{
    THotSpots list(nullptr);
    list.Add();
    // The index equal to the count and the one just below zero are the nearest invalid values on
    // either side.
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
}

TEST(PolyPoints, WritesSmallestIntegersAndExtendedCoordinates)
{
    THotSpots list(nullptr);
    THotSpot* s = list.Add();
    s->SetShapeType(stPolygon);
    TPoints points(153, QPointF(2, 4));
    points[0] = QPointF(224, 2);
    s->SetPoints(points);
    const QByteArray data = WritePolyPoints(*s);
    // 153 does not fit a signed byte, so the count takes three bytes, while the angle 0 takes two.
    // With the list tag that makes six bytes, and the first coordinate starts at offset 6.
    EXPECT_EQ(data.left(1 + 3 + 2), QByteArray("\x01", 1) + Int16(153) + Int8(0));
    EXPECT_EQ(data.mid(6, 11), Extended224);
    // Each coordinate takes eleven bytes, even a whole number such as 2 or 4: 6 + 153 * 2 * 11 + 1
    // = 3373, the last byte closing the list.
    EXPECT_EQ(data.size(), 6 + 153 * 2 * 11 + 1);

    s->SetPoints(TPoints(93, QPointF(1, 1)));
    s->Shape().AssumeAngle(-30);
    // Both 93 and -30 lie within -128..127, so each is a tag and one byte.
    EXPECT_EQ(WritePolyPoints(*s).left(5), QByteArray("\x01", 1) + Int8(93) + Int8(-30));

    THotSpot* none = list.Add();
    EXPECT_EQ(WritePolyPoints(*none), List(Int8(0) + Int8(0)));
}

TEST(PolyPoints, RoundTripKeepsVerticesAndAngleWithoutTurningAgain)
{
    THotSpots list(nullptr);
    THotSpot* rect = list.Add();
    rect->SetBounds(0, 0, 100, 50);
    rect->SetAngle(30);
    THotSpot* ellipse = list.Add();
    ellipse->SetShapeType(stEllipse);
    ellipse->SetBounds(3, 4, 103, 54);
    ellipse->SetAngle(45);

    for (THotSpot* source : {rect, ellipse}) {
        THotSpot* copy = list.Add();
        // The stored list holds only vertices and angle, so the shape type has to be set
        // separately before reading.
        copy->SetShapeType(source->ShapeType());
        ReadPolyPoints(*copy, WritePolyPoints(*source));
        // The stored vertices are already turned. Applying the angle once more while reading would
        // move them, and the exact comparison would fail.
        EXPECT_EQ(copy->GetPoints(), source->GetPoints());
        EXPECT_EQ(copy->Angle(), source->Angle());
        EXPECT_EQ(Extents(*copy), Extents(*source));
    }
}

TEST(PolyPoints, ReadsOldIntegerListsAndOtherFloatKinds)
{
    THotSpots list(nullptr);
    THotSpot* s = list.Add();
    s->SetShapeType(stPolygon);
    QByteArray values = Int8(5) + Int8(0);
    // Old lists hold coordinates as integers in their smallest form: 374 needs two bytes, 4 only
    // one.
    for (int v : {374, 4, 377, 35, 399, 36, 398, 9, 395, 4}) values += v > 127 ? Int16(v) : Int8(v);
    ReadPolyPoints(*s, List(values));
    EXPECT_EQ(s->GetPoints(), (TPoints{{374, 4}, {377, 35}, {399, 36}, {398, 9}, {395, 4}}));
    // The extents come from the vertices: x runs from 374 to 399 and y from 4 to 36, giving 25 by
    // 32.
    EXPECT_EQ(Extents(*s), QRect(374, 4, 25, 32));

    QByteArray int64(9, '\0');
    int64[0] = 19;
    qToLittleEndian<qint64>(7, int64.data() + 1);
    // Number kinds may be mixed freely within one list. After the count 3 and the angle 300 come
    // the pairs (1.5, 224), (7, 0) and (0, 9), from a double, an extended, a 64-bit integer and
    // three small integers.
    ReadPolyPoints(*s, List(Int8(3) + Int16(300) + Double(1.5) + Extended224 + int64 + Int8(0) + Int8(0) + Int8(9)));
    EXPECT_EQ(s->GetPoints(), (TPoints{{1.5, 224}, {7, 0}, {0, 9}}));
    // The angle is stored as read, neither cut to a byte nor brought into a range around zero.
    EXPECT_EQ(s->Angle(), 300);
}

TEST(PolyPoints, CountsBelowThreeAndZero)
{
    THotSpots list(nullptr);
    THotSpot* s = list.Add();
    s->SetBounds(10, 10, 20, 20);
    const TPoints corners = s->GetPoints();
    // No vertices stored: the outline made from the bounds stays, the angle is taken.
    ReadPolyPoints(*s, List(Int8(0) + Int8(15)));
    EXPECT_EQ(s->GetPoints(), corners);
    EXPECT_EQ(s->Angle(), 15);
    // Two vertices are taken, but the extents keep the values read before.
    ReadPolyPoints(*s, List(Int8(2) + Int8(0) + Int8(1) + Int8(2) + Int8(3) + Int8(4)));
    EXPECT_EQ(s->GetPoints(), (TPoints{{1, 2}, {3, 4}}));
    // Extents taken from the two vertices would have been (1, 2) with size 2 by 2.
    EXPECT_EQ(Extents(*s), QRect(10, 10, 10, 10));
}

TEST(PolyPoints, MalformedListsAreInvalidPropertyValues)
{
    QByteArray single(5, '\0');
    single[0] = 15;
    // Each entry breaks one rule. A count of 3 needs six coordinates and gets five; a count of 1
    // needs two and gets three. The huge count, 2147483647, is followed by a single pair and must
    // end in the same read error.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"not a list", Int8(0)},
        {"count not an integer", List(Double(1) + Int8(0))},
        {"angle not an integer", List(Int8(0) + Extended224)},
        {"coordinate a string", List(Int8(3) + Int8(0) + QByteArray("\x06\x01x", 3))},
        {"coordinate a single", List(Int8(3) + Int8(0) + single)},
        {"too few values", List(Int8(3) + Int8(0) + Int8(1) + Int8(2) + Int8(3) + Int8(4) + Int8(5))},
        {"too many values", List(Int8(1) + Int8(0) + Int8(1) + Int8(2) + Int8(3))},
        {"values after a zero count", List(Int8(0) + Int8(0) + Int8(1))},
        {"count beyond the data", List(QByteArray("\x04\xff\xff\xff\x7f", 5) + Int8(0) + Int8(1) + Int8(1))},
        {"list not closed", QByteArray("\x01", 1) + Int8(1) + Int8(0) + Int8(1) + Int8(1)},
    };
    for (const auto& c : cases) {
        THotSpots list(nullptr);
        THotSpot* s = list.Add();
        s->SetBounds(1, 1, 5, 5);
        const TPoints before = s->GetPoints();
        CaptureFiler filer;
        s->DefineProperties(filer);
        TReader reader(c.data);
        try {
            filer.read(reader);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            const QString message = e.Message();
            // A missing end marker is allowed a different message, because the data simply runs
            // out, but it must still name the offset. Wrapping the text in QByteArray compares
            // contents rather than pointers.
            if (QByteArray(c.what) != "list not closed") {
                EXPECT_TRUE(message.startsWith("Invalid property value")) << c.what << ": " << message.toStdString();
            }
            EXPECT_TRUE(message.contains("offset")) << c.what << ": " << message.toStdString();
        }
        // A failed read must leave the outline whole, also when the fault appears only after
        // several good coordinates, so values cannot be applied one by one as they arrive.
        EXPECT_EQ(s->GetPoints(), before) << c.what;
    }
}

TEST(HotSpotsFormStream, CollectionRoundTripsWithEveryStoredProperty)
{
    FakeOwner source;
    source.Mode = smMultiSelect;
    THotSpot* e = source.HotSpots.Add();
    e->SetShapeType(stEllipse);
    e->SetBounds(10, 20, 110, 70);
    e->SetAngle(30);
    e->SetHint("hint");
    e->SetName("name");
    e->SetID(-5);
    e->SetClipped(true);
    e->SetShowClick(true);
    e->SetHoverColor(clAqua);
    e->SetClickColor(TColor(0x123456));
    e->SetSelectedImageIndex(2);
    e->SetBlink(true);
    e->SetSelected(true);
    e->SetOffsetX(-1);
    e->HoverImage()->Assign(SolidBitmap(3, 2, 0xFF00FF00).get());
    THotSpot* p = source.HotSpots.Add();
    p->SetShapeType(stPolygon);
    p->SetPoints({{1.5, 2.25}, {40, 3}, {20, 30}});
    source.HotSpots.Add();  // a rectangle without vertices

    TWriter writer;
    writer.WriteCollection(&source.HotSpots);
    FakeOwner target;
    target.Mode = smMultiSelect;
    TReader reader(writer.Data());
    reader.ReadCollection(&target.HotSpots);
    EXPECT_TRUE(reader.AtEnd());

    ASSERT_EQ(target.HotSpots.Count(), 3);
    // Reading Height always runs: the empty rectangle comes back with its corners at the origin.
    EXPECT_EQ(target.HotSpots.Items(2)->GetPoints(), TPoints(4, QPointF(0, 0)));
    // Stops before the third hot spot, whose outlines differ by design: none in the source, four
    // corners at the origin after reading.
    for (int i = 0; i < 2; ++i) {
        const THotSpot& a = *source.HotSpots.Items(i);
        const THotSpot& b = *target.HotSpots.Items(i);
        EXPECT_EQ(b.ShapeType(), a.ShapeType()) << i;
        EXPECT_EQ(b.GetPoints(), a.GetPoints()) << i;
        EXPECT_EQ(b.Angle(), a.Angle()) << i;
        EXPECT_EQ(Extents(b), Extents(a)) << i;
    }
    const THotSpot& r = *target.HotSpots.Items(0);
    EXPECT_EQ(r.Hint(), "hint");
    EXPECT_EQ(r.Name(), "name");
    EXPECT_EQ(r.ID(), -5);
    EXPECT_TRUE(r.Clipped() && r.ShowClick() && r.Blink() && r.Selected());
    EXPECT_EQ(r.HoverColor(), clAqua);
    EXPECT_EQ(r.ClickColor(), 0x123456);
    EXPECT_EQ(r.SelectedImageIndex(), 2);
    EXPECT_EQ(r.OffsetX(), -1);
    // OffsetY was not set in the source, so this checks that an untouched property comes back with
    // its default beside the changed OffsetX.
    EXPECT_EQ(r.OffsetY(), 4);
    EXPECT_EQ(r.HoverImage()->Width(), 3);
    EXPECT_EQ(r.ClickImage()->Graphic(), nullptr);
    EXPECT_EQ(target.HoverIndex, -1);
    // The identifiers travel as names.
    EXPECT_TRUE(writer.Data().contains("stEllipse"));
    EXPECT_TRUE(writer.Data().contains("clAqua"));
    // The angle still arrives, because it travels inside the PolyPoints list and not as a property
    // of its own. The search is case-sensitive.
    EXPECT_FALSE(writer.Data().contains("Angle"));
    EXPECT_FALSE(writer.Data().contains("ClippedBitmap"));
}
