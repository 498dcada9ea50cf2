// The preferences record across the program's start and stop: the default record when
// nothing is stored, the installer's short record completed from the defaults, stored values
// that pick no row taken as their defaults, and the three chunks written at stop that the
// next start reads back unchanged.
#include "ReaderAppFixture.h"

#include <cstring>

#include "DefaultRecordTable.h"
#include "RecordingListener.h"
#include "content/userdata/HistoryList.h"
#include "host/sys/WinReg.h"

namespace {

using reader_test::DifferencesFromDefaults;

// The helpers go to the registry key directly, past the program's own reading and writing, so a
// test can plant a stored record before the start and measure the stored pieces after the stop.
class ReaderPrefsStartTest : public ReaderAppFixture {
protected:
    // Creates the key when it is absent and opens it otherwise. Call it before StartWithBlock,
    // since the record is read at the start. A failed ASSERT_EQ leaves only this helper, not the
    // test that called it.
    static void StoreChunk(const char16_t* name, const std::vector<u8>& bytes)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    // Gives the stored byte count, or -1 when the key or the value is missing, so an absent chunk
    // can be told from an empty one, which would give 0.
    static long ChunkSize(const char16_t* name)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        DWORD size = 0;
        // With no data buffer the query copies nothing and just fills in the size.
        const LONG status = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? static_cast<long>(size) : -1;
    }
    // The record as raw bytes, so that it can be compared with stored bytes by offset.
    static const u8* Bytes(const ReaderPrefs& prefs) { return reinterpret_cast<const u8*>(&prefs); }
};

}  // namespace

// DifferencesFromDefaults answers with an empty string when the compared range matches the default
// table; here the range is the whole record.
TEST_F(ReaderPrefsStartTest, WithNothingStoredTheStartHasTheDefaultRecord)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    EXPECT_FALSE(app.PreferencesFound());
    EXPECT_EQ(DifferencesFromDefaults(Bytes(app.Prefs()), 0, kReaderPrefsSize), "");
}

TEST_F(ReaderPrefsStartTest, TheInstallersRecordKeepsItsBytesAndTheRestIsDefault)
{
    // 296 bytes as the installer writes them, every field in range but unlike the defaults.
    std::vector<u8> installed(296, 0);
    // The indexes are byte offsets into the record. A field wider than a byte gets its low byte
    // first, and its upper bytes stay 0 from the vector's fill.
    installed[76] = 1;                        // exchangeJogDial
    installed[56] = 2;                        // display.textSize
    installed[64] = 1;                        // display.strongsNumbers
    installed[90] = 5;                        // wordsBefore
    installed[91] = 4;                        // wordsAfter
    // Low byte first: 0x2C is 44, and 44 + 1 * 256 = 300, too large for one byte.
    installed[232] = 0x2C, installed[233] = 1;  // readingSpeed 300
    installed[264] = 2;                       // commandToolbar: auto
    installed[286] = 7;                       // tipHintLimit
    StoreChunk(u"Preferences", installed);

    CReaderMainApp& app = StartWithBlock(nullptr);
    EXPECT_TRUE(app.PreferencesFound());
    // The stored part is compared as a whole, so the bytes left at 0 must survive as well as those
    // set above. The next check takes over at offset 296, and the two together cover the record
    // without a gap.
    EXPECT_EQ(std::memcmp(Bytes(app.Prefs()), installed.data(), installed.size()), 0);
    EXPECT_EQ(DifferencesFromDefaults(Bytes(app.Prefs()), 296, kReaderPrefsSize), "");
    // These defaults are checked by field name against literal values, independently of the
    // default table.
    EXPECT_EQ(app.Prefs().toolbarPosition, kToolbarBottom);
    EXPECT_EQ(app.Prefs().tapModeRecent.count, 2);
    EXPECT_EQ(app.Prefs().tapModeRecent.ids[1], 4);
}

TEST_F(ReaderPrefsStartTest, AStoredValueOutOfItsRangeIsTakenAsItsDefault)
{
    std::vector<u8> stored(296, 0);
    stored[56] = 9;     // display.textSize: no such size
    // Offset 66 is the third byte of the 32-bit field at 64, so a 1 there makes 0x00010000. The
    // low half is still 0, so a check that looked at 16 bits alone would miss it.
    stored[66] = 1;     // display.strongsNumbers 0x10000: the padding word set
    stored[256] = 7;    // readingMode: no such mode
    stored[232] = 30;   // readingSpeed 30: below the slider, which limits it itself
    stored[90] = 1;     // wordsBefore below 2
    StoreChunk(u"Preferences", stored);

    CReaderMainApp& app = StartWithBlock(nullptr);
    EXPECT_EQ(app.Prefs().display.textSize, 1u);
    EXPECT_EQ(app.Prefs().display.strongsNumbers, u32(kStrongsNumbers));
    EXPECT_EQ(app.Prefs().readingMode, u32(kReadingAutoScroll));
    // The one value here that is kept although it is odd: the start replaces 30 with nothing.
    EXPECT_EQ(app.Prefs().readingSpeed, 30u);
    EXPECT_EQ(app.Prefs().wordsBefore, 3);
}

TEST_F(ReaderPrefsStartTest, StopWritesThreeChunksThatTheNextStartReadsBackUnchanged)
{
    {
        // The inner block ends both references along with the run they belong to; after Stop the
        // test goes by the registry alone.
        CReaderMainApp& app = StartWithBlock(nullptr);
        ReaderPrefs& prefs = app.Prefs();
        prefs.display.textSize = 2;
        prefs.readingDisplay.arrangeTextBy = kArrangeByVerses;
        prefs.tipHintsShown = 3;
        // Three modes are counted and the two slots behind them are 0. Every value set here has to
        // be one the start accepts, or the final comparison would fail on a replaced field.
        prefs.tapModeHistory = {3, {4, 2, 1, 0, 0}};
        prefs.morphologyStyles[100].SetTextColour(0x00123456);
        // 5 is the largest underline style that is kept; 6 is replaced by the default.
        prefs.morphologyStyles[216].underlineStyle = 5;
        prefs.highlightTipDone = 1;
        Stop();
    }
    EXPECT_EQ(ChunkSize(u"Preferences"), 2048);
    EXPECT_EQ(ChunkSize(u"Preferences1"), 2048);
    // The last chunk holds the remainder: 2048 + 2048 + 1928 = 6024 bytes. A fourth value must not
    // exist.
    EXPECT_EQ(ChunkSize(u"Preferences2"), 1928);
    EXPECT_EQ(ChunkSize(u"Preferences3"), -1);
    const std::vector<u8> written = StoredPreferences();
    // An assertion that ends the test, because the indexes and the memcmp below would read past
    // the end of a shorter vector.
    ASSERT_EQ(written.size(), size_t(kReaderPrefsSize));
    EXPECT_EQ(written[56], 2);
    // Byte 6022 is byte 1926 of the third chunk (6022 - 4096), so this shows that the tail of the
    // record was written too.
    EXPECT_EQ(written[6022], 1);

    host::sys::testing::ReloadRegistry();  // as the next run finds the registry file
    CReaderMainApp& app = StartWithBlock(nullptr);
    EXPECT_EQ(std::memcmp(Bytes(app.Prefs()), written.data(), written.size()), 0);
    EXPECT_EQ(app.Prefs().morphologyStyles[100].TextColour(), 0x00123456u);
}

TEST_F(ReaderPrefsStartTest, AChangeWhileRunningReachesTheListenersAndShowsThePlaceAgain)
{
    InstallBible();
    // The Bible and the preferences naming it must be in place before the start, so that a verse
    // is on show; the assertion on kNoVerse below confirms it.
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
    const u16 itemsBefore = history->ItemCount();
    const u16 verseBefore = app.GetCurrentVerse();
    ASSERT_NE(verseBefore, kNoVerse);

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(ReaderPrefs*);
    };
    // The cases run on the same program one after the other, so the second starts with the text
    // size already at 2. Its toggle is a change whichever value the field had.
    const Case cases[] = {
        {"the text size", [](ReaderPrefs* p) { p->display.textSize = 2; }},
        {"the cross-reference marks, which reopens the Bible",
         [](ReaderPrefs* p) { p->display.showCrossReferences = !p->display.showCrossReferences; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        // Added after the start and new for each case, so the list holds just the calls that this
        // change causes.
        app.AddListener(&listener);
        // This has to be a copy taken before the change: the live record is edited in place and
        // passed as the new one, and a reference would make old and new the same.
        const ReaderPrefs before = app.Prefs();
        c.change(&app.Prefs());
        app.ApplyPrefsChange(&app.Prefs(), &before);
        // The whole list is compared, so the order counts and a repeated or additional recorded
        // call fails, even when the Bible is reopened.
        EXPECT_EQ(listener.calls, (std::vector<std::string>{"prefs", "location", "verse"}));
        EXPECT_TRUE(app.GetMainBible()->IsTextOpen());
        EXPECT_EQ(history->ItemCount(), itemsBefore) << "shown again, not pushed";
        EXPECT_EQ(app.GetCurrentVerse(), verseBefore);
        // The listener is a local of the loop body, so it must be taken off the program before it
        // goes out of scope.
        app.RemoveListener(&listener);
    }
}
