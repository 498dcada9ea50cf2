// The preferences record: its default contents over the whole layout, the stored values that
// are replaced because they would pick a row or an entry that does not exist, and the
// selection slots that belong to each product mode.
#include <gtest/gtest.h>

#include <cstring>

#include "content/sources/SourceHost.h"
#include "content/userdata/ReaderPrefs.h"
#include "tests/reader/app/DefaultRecordTable.h"

namespace {

using reader_test::DefaultRecordTable;
using reader_test::DifferencesFromDefaults;

// Speed 200 and auto-scroll are the values the default table is compared with. The record is not
// cleared first, so a byte-for-byte match relies on FillDefaultPreferences writing all of it,
// padding included.
ReaderPrefs Defaults()
{
    ReaderPrefs prefs;
    FillDefaultPreferences(&prefs, 200, kReadingAutoScroll);
    return prefs;
}

}  // namespace

// Walks the table in order, carrying the offset at which the next field must begin. A gap or an
// overlap fails at the field where it appears, and the final check catches a table that stops
// short of the record's end or runs past it. Without this, a byte missing from the table would go
// uncompared in the other tests.
TEST(ReaderPrefsTest, TheDefaultTableCoversEveryByteOnce)
{
    std::uint32_t next = 0;
    for (const auto& field : DefaultRecordTable()) {
        EXPECT_EQ(field.offset, next) << field.name;
        next = field.offset + field.width;
    }
    EXPECT_EQ(next, kReaderPrefsSize);
}

// Compares a filled record with the table, then fills the same record again with another speed and
// mode, which must replace the first ones.
TEST(ReaderPrefsTest, TheDefaultRecordMatchesTheTableByteForByte)
{
    ReaderPrefs prefs = Defaults();
    EXPECT_EQ(DifferencesFromDefaults(reinterpret_cast<const u8*>(&prefs), 0, kReaderPrefsSize), "");

    // The computed defaults are the caller's.
    FillDefaultPreferences(&prefs, 350, kReadingManual);
    EXPECT_EQ(prefs.readingSpeed, 350u);
    EXPECT_EQ(prefs.readingMode, kReadingManual);
}

// Each case stores a value in a copy of the defaults, runs TakeDefaultsForOutOfRange over it and
// checks the field. Cases that expect the value to be kept stand beside those that expect the
// default, so a check that is too strict fails as well as one that is too loose.
TEST(ReaderPrefsTest, AStoredValueThatPicksNoRowOrEntryBecomesItsDefault)
{
    struct Case {
        const char* what;
        void (*store)(ReaderPrefs*);
        bool (*check)(const ReaderPrefs&);
    };
    // The tap-mode lists are replaced whole, not entry by entry. The history {2, {1, 9}} loses its
    // valid mode 1 along with the 9 and ends with count 0. The recent list {4, {1, 2, 3}} holds
    // acceptable modes but counts more than its three slots, so it returns to the default of two
    // entries, the second being 4. Fields checked elsewhere, such as the reading speed, must pass
    // through unchanged.
    const Case cases[] = {
        {"text size 3", [](ReaderPrefs* p) { p->display.textSize = 3; },
         [](const ReaderPrefs& p) { return p.display.textSize == 1; }},
        {"text size 2 is kept", [](ReaderPrefs* p) { p->display.textSize = 2; },
         [](const ReaderPrefs& p) { return p.display.textSize == 2; }},
        {"Strong's setting 0x10000 (the padding word set)", [](ReaderPrefs* p) { p->display.strongsNumbers = 0x10000; },
         [](const ReaderPrefs& p) { return p.display.strongsNumbers == kStrongsNumbers; }},
        {"reading Strong's setting 3", [](ReaderPrefs* p) { p->readingDisplay.strongsNumbers = 3; },
         [](const ReaderPrefs& p) { return p.readingDisplay.strongsNumbers == kStrongsHidden; }},
        {"arrangement 2", [](ReaderPrefs* p) { p->readingDisplay.arrangeTextBy = 2; },
         [](const ReaderPrefs& p) { return p.readingDisplay.arrangeTextBy == kArrangeByParagraphs; }},
        {"concordance text size 0xFFFF", [](ReaderPrefs* p) { p->concordanceTextSize = 0xFFFF; },
         [](const ReaderPrefs& p) { return p.concordanceTextSize == 1; }},
        {"words before 1 and after 6", [](ReaderPrefs* p) { p->wordsBefore = 1; p->wordsAfter = 6; },
         [](const ReaderPrefs& p) { return p.wordsBefore == 3 && p.wordsAfter == 2; }},
        {"words before 5 and after 2 are kept", [](ReaderPrefs* p) { p->wordsBefore = 5; p->wordsAfter = 2; },
         [](const ReaderPrefs& p) { return p.wordsBefore == 5 && p.wordsAfter == 2; }},
        {"reading mode 3", [](ReaderPrefs* p) { p->readingMode = 3; },
         [](const ReaderPrefs& p) { return p.readingMode == kReadingAutoScroll; }},
        {"command toolbar 0xFFFF", [](ReaderPrefs* p) { p->commandToolbar = 0xFFFF; },
         [](const ReaderPrefs& p) { return p.commandToolbar == kToolbarShow; }},
        {"toolbar position 2", [](ReaderPrefs* p) { p->toolbarPosition = 2; },
         [](const ReaderPrefs& p) { return p.toolbarPosition == kToolbarBottom; }},
        {"recent tap modes counting 4 of 3", [](ReaderPrefs* p) { p->tapModeRecent = {4, {1, 2, 3}}; },
         [](const ReaderPrefs& p) { return p.tapModeRecent.count == 2 && p.tapModeRecent.ids[1] == 4; }},
        {"a tap-mode history naming mode 9", [](ReaderPrefs* p) { p->tapModeHistory = {2, {1, 9, 0, 0, 0}}; },
         [](const ReaderPrefs& p) { return p.tapModeHistory.count == 0 && p.tapModeHistory.ids[1] == 0; }},
        {"a full tap-mode history is kept", [](ReaderPrefs* p) { p->tapModeHistory = {5, {4, 3, 2, 1, 0}}; },
         [](const ReaderPrefs& p) { return p.tapModeHistory.count == 5 && p.tapModeHistory.ids[0] == 4; }},
        {"underline style 6 of a rule", [](ReaderPrefs* p) { p->morphologyStyles[216].underlineStyle = 6; },
         [](const ReaderPrefs& p) { return p.morphologyStyles[216].underlineStyle == 0; }},
        {"a reading speed out of the slider's range is the slider's to limit",
         [](ReaderPrefs* p) { p->readingSpeed = 30; }, [](const ReaderPrefs& p) { return p.readingSpeed == 30; }},
        {"a category index is checked against the categories where it is used",
         [](ReaderPrefs* p) { p->currentCategory = 900; }, [](const ReaderPrefs& p) { return p.currentCategory == 900; }},
    };
    const ReaderPrefs defaults = Defaults();
    for (const Case& c : cases) {
        // A new copy for each case, so that what one case stored cannot affect the next.
        ReaderPrefs stored = defaults;
        c.store(&stored);
        TakeDefaultsForOutOfRange(&stored, defaults);
        EXPECT_TRUE(c.check(stored)) << c.what;
    }

    // A default record passes untouched.
    ReaderPrefs same = defaults;
    // With nothing to replace, the call must write nothing. The comparison covers the whole
    // record, so a stray write to a neighbouring field would show.
    TakeDefaultsForOutOfRange(&same, defaults);
    EXPECT_EQ(std::memcmp(&same, &defaults, sizeof same), 0);
}

// Slots are reached by number through SetSelectionSlot and GetSelectionSlot, and clearing, copying
// and comparing must agree on which of them a mode owns.
TEST(ReaderPrefsTest, EachModeClearsCopiesAndComparesItsOwnSlots)
{
    SelectionRecord full{};
    // Each slot gets a distinct value other than 0 that carries its own number, so a cleared slot,
    // or one copied to the wrong place, can be recognised.
    for (u16 slot = 0; slot < kSelectionSlotCount; ++slot)
        SetSelectionSlot(&full, slot, 0x41410000u + slot);
    // Ties the numbering to the named fields: slot 0 is bible and slot 11 (0x0B) is explorer.
    EXPECT_EQ(full.bible, 0x41410000u);
    EXPECT_EQ(full.explorer, 0x4141000Bu);

    struct Case {
        u32 mode;
        bool all;
        // Both ends are included.
        u16 first, last;  // the slots cleared and compared
    };
    // The three modes divide slots 0 to 11 between them without overlap. In the last row the all
    // flag overrides the mode: the concordance alone owns 9 and 10, but with the flag it reaches
    // every slot.
    const Case cases[] = {
        {kProductReader, false, 0, 8},
        {kProductConcordance, false, 9, 10},
        {kProductExplorer, false, 11, 11},
        {kProductConcordance, true, 0, 11},
    };
    for (const Case& c : cases) {
        // Clearing starts from a full record and copying into an empty one, so a slot outside the
        // range shows up as a kept value in the first and as 0 in the second. For the concordance,
        // slot 9 becomes 0 in cleared and 0x41410009 in copied, while slot 8 stays 0x41410008 in
        // cleared and 0 in copied.
        SelectionRecord cleared = full;
        ClearSelectionSlots(&cleared, c.mode, c.all);
        SelectionRecord copied{};
        CopySelectionSlots(&copied, full, c.mode, c.all);
        for (u16 slot = 0; slot < kSelectionSlotCount; ++slot) {
            const bool owned = slot >= c.first && slot <= c.last;
            EXPECT_EQ(GetSelectionSlot(cleared, slot), owned ? 0 : GetSelectionSlot(full, slot))
                << "mode " << c.mode << " slot " << slot;
            EXPECT_EQ(GetSelectionSlot(copied, slot), owned ? GetSelectionSlot(full, slot) : 0)
                << "mode " << c.mode << " slot " << slot;

            SelectionRecord changed = full;
            // The value 1 matches none of the filled ones, so exactly one slot differs. The
            // comparison must notice it when the mode owns that slot and ignore it otherwise.
            SetSelectionSlot(&changed, slot, 1);
            EXPECT_EQ(SelectionSlotsDiffer(full, changed, c.mode, c.all), owned)
                << "mode " << c.mode << " slot " << slot;
        }
        // Equal records must not count as different, whatever the mode.
        EXPECT_FALSE(SelectionSlotsDiffer(full, full, c.mode, c.all));
    }
}
