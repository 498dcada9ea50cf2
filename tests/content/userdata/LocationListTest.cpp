// Location lists over real database records: walking both ways, names and pads, inserting,
// erasing and renaming with the items moved, the history's rules and cap, the ribbons, the
// category's own insert, and the titles and notes of records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "PAL/system/MemBlock.h"

#include "UserDataFixture.h"
#include "../references/TestBookTable.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/LocationText.h"
#include "content/userdata/RibbonList.h"

namespace {

// Runs location lists, histories, ribbon lists and bookmark categories against database records
// and compares the stored bytes after edits. A list test builds a record from a name and the bytes
// of some items, opens a list on it by record index, then walks or edits it. Items lie directly
// behind the name, so inserting, erasing and renaming move bytes, and the tests ask the list for
// item pointers again after a change. The last two tests take titles and notes from single items,
// the first of them with a formatter and book table set in the fixture's host.
class LocationListTest : public UserDataFixture {
protected:
    void TearDown() override
    {
        // The database is closed before the base fixture is torn down. Tests that close it
        // themselves set the member back to null, so it is not closed twice.
        if (m_db)
            DmCloseDatabase(m_db);
        UserDataFixture::TearDown();
    }

    // Remembers one database at a time. A second call without closing the first would lose its
    // handle, so the loops below close it after every case.
    DmOpenRef Make(const std::vector<Bytes>& records) { return m_db = MakeDatabase(records); }

    // Joins the parts without any padding of its own, so a name's pad byte has to come from
    // NameBytes.
    static Bytes Join(std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    DmOpenRef m_db = nullptr;
};

TEST_F(LocationListTest, AnEmptyListHasNoItemsEitherWay)
{
    Make({NameBytes("History")});
    CLocationList list(m_db, 0);
    // "History" and its NUL fill 8 bytes, an even length, so there is no pad.
    EXPECT_EQ(list.RecordSize(), 8u);
    EXPECT_STREQ(list.GetName(), "History");
    // Null asks for the first item going forward and for the last one going back.
    EXPECT_EQ(list.NextItem(nullptr), nullptr);
    EXPECT_EQ(list.PreviousItem(nullptr), nullptr);
}

TEST_F(LocationListTest, ItemsStartBehindTheNameAndItsPad)
{
    Item a(1, 5), b(2, 6, "xyz");
    struct Case {
        const char* name;
        // The length of the name plus its NUL, rounded up to an even number: "Ribbon" takes 7
        // bytes and is padded to 8, while "Abcde" takes exactly 6.
        u32 firstItem;
    } cases[] = {{"Ribbons", 8}, {"Ribbon", 8}, {"Abcde", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make({Join({NameBytes(c.name), a.bytes(), b.bytes()})});
        CLocationList list(m_db, 0);
        LocationRecord* first = list.NextItem(nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<const u8*>(first) - list.Data(), c.firstItem);
        EXPECT_EQ(ItemBytes(first), a.bytes());
        // Going back relies on the trailer at the end of an item, which repeats its size.
        LocationRecord* last = list.PreviousItem(nullptr);
        EXPECT_EQ(ItemBytes(last), b.bytes());
        EXPECT_EQ(list.PreviousItem(last), first);
        EXPECT_EQ(list.NextItem(last), nullptr);
        EXPECT_EQ(list.PreviousItem(first), nullptr);
        DmCloseDatabase(m_db);
        // Keeps TearDown from closing the same handle again.
        m_db = nullptr;
    }
}

TEST_F(LocationListTest, AWalkStopsAtAnItemWhoseSizeLeavesTheRecord)
{
    Item a(1, 5);
    Bytes broken = a.bytes();
    // Changes the low byte of the size word. The item now claims 200 bytes, far more than the
    // record has left.
    broken[0] = 200;  // size past the end
    Make({Join({NameBytes("History"), a.bytes(), broken})});
    CLocationList list(m_db, 0);
    LocationRecord* first = list.NextItem(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.NextItem(first), nullptr);
    EXPECT_EQ(list.ItemCount(), 1);
}

// Stored items whose size words hold but whose contents do not are stepped over both ways, so
// that nothing reads their text or data past their end.
TEST_F(LocationListTest, AWalkStepsOverItemsThatAreNotWhole)
{
    Item a(1, 5, "first"), b(22, 7, "last", Bytes(8, 1));
    auto word = [](Bytes& bytes, u32 at, u16 value) { std::memcpy(bytes.data() + at, &value, 2); };
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
        bool steppedBackOver;  // a trailer that differs leaves no way back past it
    } cases[] = {
        {"data length past the item", [](Bytes& item) { item[6] = 14; }, true},
        {"text without its NUL", [](Bytes& item) { item[13] = 'x'; }, true},
        {"lengths that disagree with the size", [](Bytes& item) { item[10] = 0; }, true},
        {"trailer that differs from the size", [](Bytes& item) { item[item.size() - 2] += 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item middle(1, 6, "mid", {1, 2});
        Bytes bad = middle.bytes();
        // The 16 bytes are 8 in front, 2 of data, "mid" with its NUL at 10 to 13, and a 2-byte
        // trailer. The spoilers index into this layout: a data length of 14 would end at 22, and a
        // 0 at byte 10 empties the text, so the parts add up to less than 16.
        ASSERT_EQ(bad.size(), 16u);
        c.spoil(bad);
        Make({Join({NameBytes("History"), a.bytes(), bad, b.bytes()})});
        CLocationList list(m_db, 0);
        LocationRecord* first = list.NextItem(nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(list.NextItem(first), nullptr);
        // The leading size word is intact in all four cases, so the forward walk can step from the
        // spoiled item to the one behind it.
        EXPECT_EQ(ItemBytes(list.NextItem(first)), b.bytes());
        ASSERT_NE(list.PreviousItem(nullptr), nullptr);
        // Going back from the last item depends on the spoiled item's trailer. Where that reads 18
        // instead of 16 the walk ends with null; in the other cases it reaches the first item.
        EXPECT_EQ(list.PreviousItem(list.PreviousItem(nullptr)), c.steppedBackOver ? first : nullptr);
        EXPECT_EQ(list.ItemCount(), 2);
        EXPECT_EQ(list.ItemAtPosition(a.bytes().size()), nullptr);
        DmCloseDatabase(m_db);
        m_db = nullptr;
    }
    // A history whose newest item is broken starts at the one before it.
    Bytes broken = b.bytes();
    // Announces 40 data bytes, more than the whole item holds, while its size word and trailer
    // still agree.
    word(broken, 6, 40);
    Make({Join({NameBytes("History"), a.bytes(), broken})});
    CHistoryList history(m_db, 0);
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(ItemBytes(history.GetCurrent()), a.bytes());
}

TEST_F(LocationListTest, ANameWithoutItsNulIsNoName)
{
    CategoryHeader header = DefaultCategoryHeader();
    Bytes head(sizeof header);
    std::memcpy(head.data(), &header, sizeof header);
    // Record 0 begins with its name and record 1 with a category header, so the missing NUL is met
    // in both layouts. The name then reads as empty and the list as having no items, and nothing
    // is read past the record's end.
    Make({Bytes{'H', 'i', 's', 't'}, Join({head, Bytes{'G', 'e', 'n'}})});
    CLocationList list(m_db, 0);
    EXPECT_STREQ(list.GetName(), "");
    EXPECT_EQ(list.NextItem(nullptr), nullptr);
    CBookmarkCategory category(m_db, 1);
    EXPECT_STREQ(category.GetName(), "");
    EXPECT_TRUE(category.IsEmpty());
}

TEST_F(LocationListTest, InsertEraseAndRenameMoveTheItems)
{
    Item a(1, 1, "a"), b(1, 2, "bb"), c(1, 3, "ccc");
    Make({NameBytes("History")});
    CLocationList list(m_db, 0);
    // With null as the position the item goes to the end.
    ASSERT_NE(list.InsertItem(c, nullptr), nullptr);
    // The new item goes in front of the one given, so the order is now a, c.
    LocationRecord* atA = list.InsertItem(a, list.NextItem(nullptr));
    ASSERT_NE(atA, nullptr);
    EXPECT_EQ(ItemBytes(atA), a.bytes());
    // The last item is c, so b lands between a and c.
    ASSERT_NE(list.InsertItem(b, list.PreviousItem(nullptr)), nullptr);
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("History"), a.bytes(), b.bytes(), c.bytes()}));

    // The new name takes 18 + 1 bytes and a pad, 20 in all against 8 before, so the items move 12
    // bytes up. "Hi" takes 4 with its pad and brings them back down by 16.
    ASSERT_TRUE(list.SetName("A much longer name"));
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("A much longer name"), a.bytes(), b.bytes(), c.bytes()}));
    ASSERT_TRUE(list.SetName("Hi"));
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("Hi"), a.bytes(), b.bytes(), c.bytes()}));

    // Two steps from the start reach b. Erasing it returns the item that moved into its place,
    // here c.
    LocationRecord* afterB = list.EraseItem(list.NextItem(list.NextItem(nullptr)));
    EXPECT_EQ(ItemBytes(afterB), c.bytes());
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("Hi"), a.bytes(), c.bytes()}));
    // The items go, but the name and its pad stay.
    ASSERT_TRUE(list.RemoveAll());
    EXPECT_EQ(RecordBytes(m_db, 0), NameBytes("Hi"));
}

TEST_F(LocationListTest, HistoryPushBackForwardAndDroppedForwardItems)
{
    Make({NameBytes("History")});
    CHistoryList history(m_db, 0);
    EXPECT_EQ(history.GetCurrent(), nullptr);
    EXPECT_FALSE(history.Back());
    Item v1(1, 1), v2(1, 2), v3(1, 3), v4(1, 4);
    for (const Item* item : {&v1, &v2, &v3})
        EXPECT_EQ(history.Push(*item), 1);
    EXPECT_EQ(history.Push(v3), 1);  // equal to the current item: unchanged
    EXPECT_EQ(history.ItemCount(), 3);
    EXPECT_FALSE(history.Forward());
    ASSERT_TRUE(history.Back());
    ASSERT_TRUE(history.Back());
    // Two steps back from 3 reached verse 1, the oldest item. The refused third step leaves it
    // current.
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(history.GetCurrent()->Value(), 1);
    ASSERT_TRUE(history.Forward());
    EXPECT_EQ(history.GetCurrent()->Value(), 2);
    ASSERT_TRUE(history.Back());
    // Pushed while v1 is current, v4 replaces everything that lay ahead. Both v2 and v3 are
    // dropped, leaving v1 and v4.
    EXPECT_EQ(history.Push(v4), 1);
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("History"), v1.bytes(), v4.bytes()}));
    EXPECT_EQ(history.GetCurrent()->Value(), 4);
}

TEST_F(LocationListTest, HistoryEraseKeepsTheRightItemCurrent)
{
    Item v1(1, 1), v2(1, 2), v3(1, 3);
    Make({Join({NameBytes("History"), v1.bytes(), v2.bytes(), v3.bytes()})});
    CHistoryList history(m_db, 0);
    EXPECT_EQ(history.GetCurrent()->Value(), 3);  // starts at the last item
    history.Erase(history.GetCurrent());          // current and last: its predecessor
    EXPECT_EQ(history.GetCurrent()->Value(), 2);
    // Removing v1 from the front shifts the bytes of v2, so the history has to move its current
    // position along with them.
    history.Erase(history.NextItem(nullptr));  // before the current item
    EXPECT_EQ(history.GetCurrent()->Value(), 2);
    history.Erase(history.GetCurrent());  // the only item
    EXPECT_EQ(history.GetCurrent(), nullptr);
    EXPECT_TRUE(history.IsEmpty());

    history.Push(v1);
    history.Push(v2);
    history.Push(v3);
    // Two steps back from v3 make v1 current, with two items still following it.
    history.Back();
    history.Back();
    history.Erase(history.GetCurrent());  // current but not last: the following one
    EXPECT_EQ(history.GetCurrent()->Value(), 2);
}

TEST_F(LocationListTest, TheCurrentItemStaysWhenTheNameChangesLength)
{
    Item v1(1, 1), v2(1, 2), v3(1, 3);
    Make({Join({NameBytes("History"), v1.bytes(), v2.bytes(), v3.bytes()})});
    CHistoryList history(m_db, 0);
    // A middle item is current, so losing track in either direction would show as verse 1 or 3.
    ASSERT_TRUE(history.Back());
    // The first name moves the items from offset 8 to 26, the second down to 2. The current item
    // has to follow both moves.
    for (const char* name : {"A far longer history name", "H"}) {
        ASSERT_TRUE(history.SetName(name));
        EXPECT_EQ(history.GetCurrent()->Value(), 2);
    }
}

// The call returns the verse the item had before. It changes the verse in place and keeps the text
// and the data; giving the same verse leaves the record as it was.
TEST_F(LocationListTest, HistorySetCurrentVerse)
{
    Item v1(1, 7, "t", {1, 2, 3});
    Make({Join({NameBytes("History"), v1.bytes()})});
    CHistoryList history(m_db, 0);
    EXPECT_EQ(history.SetCurrentVerse(7), 7);
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("History"), v1.bytes()}));
    EXPECT_EQ(history.SetCurrentVerse(9), 7);
    Item v9(1, 9, "t", {1, 2, 3});
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("History"), v9.bytes()}));
    EXPECT_EQ(history.GetCurrent()->Value(), 9);
}

TEST_F(LocationListTest, HistoryDropsItsOldestItemsBeforeItPassesTheRecordSize)
{
    Make({NameBytes("History")});
    CHistoryList history(m_db, 0);
    // 400 items of this length hold 80,000 characters, more than one record may take, so the
    // oldest have to be dropped on the way.
    std::string text(200, 'x');
    for (u16 verse = 0; verse < 400; ++verse) {
        Item item(1, verse, text.c_str());
        ASSERT_EQ(history.Push(item), 1);
        ASSERT_LE(history.RecordSize(), CHistoryList::kMaxRecordSize);
    }
    EXPECT_EQ(history.GetCurrent()->Value(), 399);
    u16 count = history.ItemCount();
    EXPECT_GT(count, 250);
    EXPECT_LT(count, 400);
    // Verses count up from 0 and items leave from the front, so the oldest one left is 400 minus
    // the count: with 300 items left it would be verse 100.
    EXPECT_EQ(history.NextItem(nullptr)->Value(), 400 - count);
    // Going back from a full history and pushing keeps the record whole too.
    history.Back();
    Item last(1, 1000, text.c_str());
    EXPECT_EQ(history.Push(last), 1);
    EXPECT_EQ(history.PreviousItem(nullptr)->Value(), 1000);
    EXPECT_EQ(history.PreviousItem(history.PreviousItem(nullptr))->Value(), 398);
}

TEST_F(LocationListTest, AHistoryItemThatCouldNeverFitIsRefusedAndDropsNothing)
{
    Item small(1, 1);
    Make({Join({NameBytes("History"), small.bytes()})});
    CHistoryList history(m_db, 0);
    std::string text(65520, 'x');
    Item huge(1, 2, text.c_str());
    // The item itself can be built, so the refusal that follows comes from Push.
    ASSERT_NE(huge.get(), nullptr);
    // Push has to find out that the item cannot fit before it makes room. Otherwise it would throw
    // the older items away and then still fail.
    EXPECT_EQ(history.Push(huge), 0);
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("History"), small.bytes()}));
    EXPECT_EQ(history.GetCurrent()->Value(), 1);
}

TEST_F(LocationListTest, RibbonsCurrentAddReplaceAndFindById)
{
    // Puts the id into the item's four data bytes in host order, where FindById looks for it.
    auto ribbon = [](u16 verse, u32 id, const char* name) {
        Bytes data(4);
        std::memcpy(data.data(), &id, 4);
        return Item(kLocationRibbon, verse, name, data);
    };
    Item r1 = ribbon(10, 0x1111, "one"), r2 = ribbon(20, 0x2222, "two"), r3 = ribbon(30, 0x3333, "three");
    Make({Join({NameBytes("Ribbons"), r1.bytes()})});
    CRibbonList ribbons(m_db, 0);
    EXPECT_EQ(ribbons.GetCurrent()->Value(), 10);  // starts at the first item
    // Add appends the ribbon and makes it the current one.
    ASSERT_TRUE(ribbons.Add(r2));
    EXPECT_EQ(ribbons.GetCurrent()->Value(), 20);
    // Passing something that is not in the list clears the current item. ReplaceCurrent then has
    // nothing to work on and returns false without changing the record.
    ribbons.SetCurrent(r3);  // not an item of the list
    EXPECT_EQ(ribbons.GetCurrent(), nullptr);
    EXPECT_FALSE(ribbons.ReplaceCurrent(r3));
    ribbons.SetCurrent(ribbons.FindById(0x1111));
    ASSERT_NE(ribbons.GetCurrent(), nullptr);
    // The replacement takes over the position of r1, so r3 stands before r2 although it came
    // later. Its text is longer, so r2 moves up.
    ASSERT_TRUE(ribbons.ReplaceCurrent(r3));
    EXPECT_EQ(ribbons.GetCurrent()->Value(), 30);
    EXPECT_EQ(RecordBytes(m_db, 0), Join({NameBytes("Ribbons"), r3.bytes(), r2.bytes()}));
    EXPECT_EQ(ribbons.FindById(0x4444), nullptr);
}

TEST_F(LocationListTest, CategoryEditsItsItemsBehindTheHeader)
{
    CategoryHeader header = DefaultCategoryHeader();
    Bytes head(sizeof header);
    std::memcpy(head.data(), &header, sizeof header);
    Item a(1, 1), b(1, 2);
    Make({Join({head, NameBytes("General"), a.bytes()})});
    CBookmarkCategory category(m_db, 0);
    EXPECT_STREQ(category.GetName(), "General");
    EXPECT_EQ(category.InsertItem(b, nullptr), nullptr);  // the list's own insert does nothing here
    // Erasing through the list's own method is refused in the same way, and the item stays in the
    // record.
    EXPECT_EQ(category.EraseItem(category.NextItem(nullptr)), nullptr);
    EXPECT_NE(category.InsertStoredItem(b, nullptr), nullptr);
    Item c(1, 3);
    // A position before the items is taken as the end.
    EXPECT_NE(category.InsertStoredItem(c, reinterpret_cast<LocationRecord*>(const_cast<u8*>(category.Data()))), nullptr);
    // The name shrinks from 8 bytes to 6, so the items move down while the header in front keeps
    // its place.
    ASSERT_TRUE(category.Rename("Marks"));
    EXPECT_EQ(RecordBytes(m_db, 0), Join({head, NameBytes("Marks"), a.bytes(), b.bytes(), c.bytes()}));
    header.underlineStyle = 3;
    // Rewrites just the header. The three items behind it are still counted afterwards.
    ASSERT_TRUE(category.WriteHeader(&header));
    EXPECT_EQ(category.GetHeader().underlineStyle, 3);
    EXPECT_EQ(category.ItemCount(), 3);
}

TEST_F(LocationListTest, TitlesWithoutTextNameTheRecordedReference)
{
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    ReferenceFormatter formatter(&versification);
    TestBookTable books;
    m_host.formatter = &formatter;
    m_host.bookTable = books.data();
    // Expected titles come from the same formatter, so these checks are about which reference is
    // chosen and not about its wording.
    auto formatted = [&](Bytes list) { return BlockText(formatter.FormatList(books.data(), list.data(), true, true)); };

    // A whole-chapter unit of its own verse, or no data: the recorded verse, not the chapter.
    Item chapter(1, 40, "", {10, 0, 'C'});
    EXPECT_EQ(BlockText(GetLocationTitle(chapter)), formatted({40, 0, 0}));
    Item noData(14, 1234);
    // Verse 1234 is 0x04D2, stored low byte first and followed by the 0 that ends the list.
    EXPECT_EQ(BlockText(GetLocationTitle(noData)), formatted({0xD2, 0x04, 0}));
    // Any other list: the list itself.
    Bytes range = {10, 0, '-', 12, 0, 0};
    Item list(1, 10, "", range);
    EXPECT_EQ(BlockText(GetLocationTitle(list)), formatted(range));
    // Guards the check above: if the range and its first verse were formatted alike, that check
    // would prove nothing.
    EXPECT_NE(formatted(range), formatted({10, 0, 0}));
    // A range names its start verse; a line feed first leaves the title to the reference.
    Item marked = Item::Range(77, 3, 80, 1, "\nmy note");
    EXPECT_EQ(BlockText(GetLocationTitle(marked)), formatted({77, 0, 0}));
    EXPECT_EQ(BlockText(GetLocationNote(marked)), "my note");
    // A stored list that runs past its data is not formatted.
    Item broken(1, 10, "", {10, 0, '-'});
    // The '-' calls for a second verse, but the data ends after three bytes, so the title is null.
    EXPECT_EQ(GetLocationTitle(broken), nullptr);
}

TEST_F(LocationListTest, TitlesAndNotesFromTheText)
{
    struct Case {
        const char* text;
        const char* title;
        const char* note;
    } cases[] = {
        {"Title\nthe note", "Title", "the note"},
        {"Only a title", "Only a title", ""},
        {"Title\nline\nmore", "Title", "line\nmore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Item item = Item::Range(5, 0, 5, 9, c.text);
        EXPECT_EQ(BlockText(GetLocationTitle(item)), c.title);
        char* note = GetLocationNote(item);
        // The block is exactly the note and its NUL: 9 bytes for "the note". A text without a line
        // feed still gives a block, of 1 byte, and not null.
        EXPECT_EQ(MemBlockSize(note), std::strlen(c.note) + 1);
        EXPECT_EQ(BlockText(note), c.note);
    }
    // No title and no formatter: a kind with no reference text has no title at all.
    Item word(16, 0, "\nnote");
    EXPECT_EQ(GetLocationTitle(word), nullptr);
}

}  // namespace
