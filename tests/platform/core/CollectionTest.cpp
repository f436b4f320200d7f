// The owning list of items: indexes, deletion, batch updates and assignment.
#include <vistrel/core/Collection.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/core/Exceptions.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises TCollection through a minimal item class that adds one integer, so a test can see
// whether contents were copied. Each test builds its own collections from a meta object and a
// factory that makes the items. A collection owns what it holds, so the tests look after an item
// themselves only while it belongs to none.
class TNumberItem : public TCollectionItem {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit TNumberItem(TCollection* c) : TCollectionItem(c) {}
    void Assign(const TPersistent* Source) override
    {
        // The cast also fails for null, which goes to the base class like any foreign type.
        if (auto* s = dynamic_cast<const TNumberItem*>(Source)) Value = s->Value;
        else TCollectionItem::Assign(Source);
    }
    int Value = 0;
};


}  // namespace

TEST(Collection, ItemsKnowTheirIndexAndLeaveWhenDeleted)
{
    TCollection c(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    auto* a = c.Add();
    auto* b = c.Add();
    // Inserting at 1 pushes b from 1 to 2, giving a, mid, b.
    auto* mid = c.Insert(1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(mid->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    c.Delete(0);
    EXPECT_EQ(mid->Index(), 0);
    delete mid;  // an item freed directly leaves its collection
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.GetItem(0), b);
}

TEST(Collection, OutOfRangeIndexIsAListError)
{
    TCollection c(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    c.Add();
    // With one item only 0 is valid: -1 lies below it and 1 equals the count.
    for (int bad : {-1, 1, 100}) {
        try {
            c.GetItem(bad);
            FAIL() << "no error for " << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(c.Delete(5), EListError);
    EXPECT_THROW(c.Insert(3), EListError);
}

TEST(Collection, AnExistingItemMovesInAtAnIndex)
{
    TCollection c(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    TCollection other(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    auto* a = c.Add();
    auto* b = c.Add();
    auto* moved = static_cast<TNumberItem*>(other.Add());
    moved->Value = 7;
    // The item itself moves, not a copy: it leaves other, and c becomes a, moved, b.
    c.InsertExisting(moved, 1);
    EXPECT_EQ(other.Count(), 0);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.GetItem(1), moved);
    EXPECT_EQ(moved->Collection(), &c);
    EXPECT_EQ(b->Index(), 2);

    // Taken out and put back, the same item at its old place.
    b->SetCollection(nullptr);
    // Outside a collection b has no owner; held keeps it until release passes it back to c.
    std::unique_ptr<TCollectionItem> held(b);
    c.InsertExisting(held.release(), 0);
    EXPECT_EQ(c.GetItem(0), b);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_THROW(c.InsertExisting(b, 3), EListError);  // counted without it: 0 .. 2
    EXPECT_EQ(c.GetItem(0), b);
    // The index is the place once b is taken out: b, a, moved becomes a, moved, b.
    c.InsertExisting(b, 2);  // within its own collection: to the end
    EXPECT_EQ(c.GetItem(2), b);

    auto* free = new TNumberItem(nullptr);
    // A refused insertion takes no ownership, so the test still has to delete the item.
    EXPECT_THROW(c.InsertExisting(free, 5), EListError);
    EXPECT_THROW(c.InsertExisting(nullptr, 0), EListError);
    EXPECT_EQ(c.Count(), 3);
    delete free;
}

TEST(Collection, BatchUpdateSendsOneNotificationAtTheOutermostEnd)
{
    TCollection c(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    int notifications = 0;
    c.OnChange = [&](TCollectionItem*) { ++notifications; };
    c.BeginUpdate();
    c.BeginUpdate();
    c.Add();
    c.Add();
    // Closes only the inner level, so the two additions stay unannounced.
    c.EndUpdate();
    EXPECT_EQ(notifications, 0);
    c.EndUpdate();
    EXPECT_EQ(notifications, 1);
    // Outside a batch Clear notifies once, though it removes two items.
    c.Clear();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, AddAnnouncesTheItemOnceItIsWhole)
{
    TCollection c(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    std::vector<bool> whole;  // per notification: is the last item a finished TNumberItem?
    c.OnChange = [&](TCollectionItem*) {
        // While the base constructor runs, the object is not yet a TNumberItem and the cast gives
        // null, so a notification sent from there would record false.
        whole.push_back(dynamic_cast<TNumberItem*>(c.GetItem(c.Count() - 1)) != nullptr);
    };
    c.Add();
    c.Insert(0);
    EXPECT_EQ(whole, (std::vector<bool>{true, true}));
}

TEST(Collection, AssignCopiesItemsAndRefusesOtherClasses)
{
    TCollection source(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    TCollection target(&TNumberItem::staticMetaObject, [](TCollection* o) { return new TNumberItem(o); });
    for (int v : {7, 8, 9}) static_cast<TNumberItem*>(source.Add())->Value = v;
    // Five items to start with, so the count of 3 below shows that Assign replaces and does not
    // append.
    for (int i = 0; i < 5; ++i) target.Add();
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(static_cast<TNumberItem*>(target.GetItem(2))->Value, 9);

    TNumberItem loose(nullptr);
    try {
        target.Assign(&loose);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TNumberItem to a TCollection"));
    }
    EXPECT_THROW(target.Assign(nullptr), EConvertError);
    // Neither refusal changed the number of items.
    EXPECT_EQ(target.Count(), 3);
}

#include "CollectionTest.moc"
