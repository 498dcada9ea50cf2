// Direct verse entry typed on the keyboard: what each run of keys shows on the labels, where
// the passage goes, when the error sounds and when the entry ends; and its time-out.
#include "NavigationLabelsFixture.h"

#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "host/sys/Clock.h"
#include "host/sys/Sound.h"
#include "host/win/WinConstants.h"
#include "reader/mainform/ReadingFormCommandIds.h"

// One table of the keys that type text, read from virtual-key codes: the entry's and the
// application's, which leaves them to the focused window.
TEST(VerseEntryKeys, TheVirtualKeysMapToWhatTheyType)
{
    struct Case {
        u16 key;
        VerseEntryKey::Kind kind;
        char character;
    };
    std::vector<Case> cases = {
        {VK_SPACE, VerseEntryKey::kSeparator, 0}, {VK_OEM_PERIOD, VerseEntryKey::kSeparator, 0},
        {VK_DECIMAL, VerseEntryKey::kSeparator, 0}, {VK_DELETE, VerseEntryKey::kPass, 0},
        // Punctuation and the other keys end the entry.
        {'/', VerseEntryKey::kForeign, 0}, {':', VerseEntryKey::kForeign, 0}, {'@', VerseEntryKey::kForeign, 0},
        {'[', VerseEntryKey::kForeign, 0}, {188, VerseEntryKey::kForeign, 0}, {189, VerseEntryKey::kForeign, 0},
        {191, VerseEntryKey::kForeign, 0}, {186, VerseEntryKey::kForeign, 0}, {VK_LEFT, VerseEntryKey::kForeign, 0},
        {VK_BACK, VerseEntryKey::kForeign, 0}, {VK_TAB, VerseEntryKey::kForeign, 0},
        // The pad's operators, whose codes are those of the characters j to o.
        {106, VerseEntryKey::kForeign, 0}, {107, VerseEntryKey::kForeign, 0}, {108, VerseEntryKey::kForeign, 0},
        {109, VerseEntryKey::kForeign, 0}, {111, VerseEntryKey::kForeign, 0},
    };
    for (int i = 0; i <= 9; ++i) {
        const char digit = static_cast<char>('0' + i);
        cases.push_back({static_cast<u16>('0' + i), VerseEntryKey::kDigit, digit});
        cases.push_back({static_cast<u16>(VK_NUMPAD0 + i), VerseEntryKey::kDigit, digit});
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        cases.push_back({static_cast<u16>(letter), VerseEntryKey::kLetter, letter});
    // F1 to F11 share the codes of the characters p to z, and type no letter; F12 and on neither.
    for (u16 key = VK_F1; key < VK_F1 + 24; ++key)
        cases.push_back({key, VerseEntryKey::kForeign, 0});
    for (const Case& c : cases) {
        const VerseEntryKey key = ClassifyVerseEntryKey(c.key);
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.character, c.character) << c.key;
        EXPECT_EQ(IsVerseEntryKey(c.key), c.kind != VerseEntryKey::kForeign) << c.key;
    }
}

TEST_F(NavigationLabelsFixture, KeySequencesMoveThePassageAndEchoOnTheLabels)
{
    StartReader();
    struct Case {
        const char* what;
        u16 book, chapter;  // where the run starts, at the chapter's first verse
        std::vector<int> keys;
        const char* labels;  // book, chapter and verse labels after the run
        u16 toBook, toChapter, toVerse;
        size_t sounds;
        bool active;
    } cases[] = {
        {"a first letter", 0, 0, {'J'}, "J- 1 1", 5, 0, 0, 0, true},
        {"two letters, five books", 0, 0, {'J', 'O'}, "Jo- 1 1", 5, 0, 0, 0, true},
        {"a unique name", 0, 0, {'J', 'O', 'H'}, "John 1 1", 42, 0, 0, 0, false},
        {"a later letter refused", 0, 0, {'J', 'X'}, "J- 1 1", 5, 0, 0, 1, true},
        {"a refused letter replaced", 0, 0, {'J', 'X', 'U'}, "Ju- 1 1", 6, 0, 0, 1, true},
        {"a first letter refused", 0, 0, {'X'}, "Gen 1 1", 0, 0, 0, 1, false},
        {"a chapter that can grow", 18, 0, {'1', '2'}, "Ps 12- 1", 18, 11, 0, 0, true},
        {"a chapter that cannot grow", 0, 0, {'1', '2'}, "Gen 12 -", 0, 11, 0, 0, true},
        {"past the last chapter", 58, 0, {'9'}, "Jas 5 -", 58, 4, 0, 1, true},
        {"a leading zero", 0, 0, {'0'}, "Gen 1 1", 0, 0, 0, 0, true},
        {"chapter, separator, verse", 0, 0, {'2', VK_SPACE, '5'}, "Gen 2 5", 0, 1, 4, 0, false},
        // Psalm 117 has two verses.
        {"past the last verse", 18, 116, {VK_SPACE, '5'}, "Ps 117 2", 18, 116, 1, 1, false},
        {"book, chapter and verse", 0, 0, {'J', 'O', 'H', '3', '1', '6'}, "John 3 16", 42, 2, 15, 0, false},
        // As the fields fill: "Jn" is the first of the numbered Johns, 3 fills its chapter field,
        // so the space ends the entry and 16 starts a new one in that book.
        {"JN3 16", 0, 0, {'J', 'N', '3', VK_SPACE, '1', '6'}, "1Jn 1 6", 61, 0, 5, 0, false},
        {"the pad's digits", 0, 0, {VK_NUMPAD0 + 1, VK_NUMPAD0 + 2}, "Gen 12 -", 0, 11, 0, 0, true},
        {"JOHN and the pad's 3 1 6", 0, 0, {'J', 'O', 'H', 'N', VK_NUMPAD0 + 3, VK_NUMPAD0 + 1, VK_NUMPAD0 + 6},
         "John 3 16", 42, 2, 15, 0, false},
        {"the pad's decimal key separates", 0, 0, {'2', VK_DECIMAL, '5'}, "Gen 2 5", 0, 1, 4, 0, false},
        {"Delete passes", 0, 0, {'J', VK_DELETE}, "J- 1 1", 5, 0, 0, 0, true},
        // The function keys share the codes of p to s: none types a letter, each ends the entry.
        {"F1 types no P", 0, 0, {VK_F1}, "Gen 1 1", 0, 0, 0, 0, false},
        {"F3 types no R", 0, 0, {'J', VK_F1 + 2}, "Josh 1 1", 5, 0, 0, 0, false},
        // A letter that still spells the book a unique name chose is more of that name.
        {"ROM828", 0, 0, {'R', 'O', 'M', '8', '2', '8'}, "Rom 8 28", 44, 7, 27, 0, false},
        {"JOHN316", 0, 0, {'J', 'O', 'H', 'N', '3', '1', '6'}, "John 3 16", 42, 2, 15, 0, false},
        {"ROMANS828, the full name", 0, 0, {'R', 'O', 'M', 'A', 'N', 'S', '8', '2', '8'}, "Rom 8 28", 44, 7, 27, 0,
         false},
        {"1JN316", 0, 0, {'1', 'J', 'N', '3', '1', '6'}, "1Jn 3 16", 61, 2, 15, 0, false},
        {"PS23", 0, 0, {'P', 'S', '2', '3'}, "Ps 23 -", 18, 22, 0, 0, true},
        // A letter that spells no more of it starts a new book as before.
        {"JOHM", 0, 0, {'J', 'O', 'H', 'M'}, "M- 1 1", 32, 0, 0, 0, true},
        {"any other key ends the entry", 0, 0, {'J', VK_TAB}, "Josh 1 1", 5, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        ShowChapter(Verse(c.book, c.chapter, 0));
        Form().VerseEntry().End(true);
        host::sys::testing::ClearPlayedSounds();
        for (int key : c.keys)
            PressKey(key);
        const std::string labels = Bar().ButtonText(kNavSelectBook) + " " + Bar().ButtonText(kNavSelectChapter) + " " +
                                   Bar().ButtonText(kNavSelectVerse);
        EXPECT_EQ(labels, c.labels) << c.what;
        EXPECT_EQ(m_app->GetCurrentVerse(), Verse(c.toBook, c.toChapter, c.toVerse)) << c.what;
        const auto& sounds = host::sys::testing::PlayedSounds();
        EXPECT_EQ(sounds.size(), c.sounds) << c.what;
        for (const std::u16string& sound : sounds)
            EXPECT_NE(sound.find(u"sndZELError.wav"), std::u16string::npos) << c.what;
        EXPECT_EQ(Form().VerseEntry().IsActive(), c.active) << c.what;
    }
}

TEST_F(NavigationLabelsFixture, TheDisplayTextEndsInTheCursorMark)
{
    StartReader();
    CVerseEntry& entry = Form().VerseEntry();
    ShowChapter(Verse(0, 0, 0));
    entry.Start(false);
    EXPECT_STREQ(entry.GetDisplayText(), "-");
    PressKey('G');
    EXPECT_STREQ(entry.GetDisplayText(), "G-");
    EXPECT_STREQ(entry.GetDisplayText(), "G-") << "asking again adds no second mark";
}

TEST_F(NavigationLabelsFixture, TenSecondsWithoutAKeyEndTheEntry)
{
    StartReader();
    ShowChapter(Verse(0, 0, 0));
    PressKey('J');
    host::sys::AdvanceFakeClock(9000);
    EXPECT_GE(RunUntilIdle(), 0);
    PressKey('O');
    EXPECT_EQ(Bar().ButtonText(kNavSelectBook), "Jo-");
    // Every key starts the ten seconds again.
    host::sys::AdvanceFakeClock(9999);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_TRUE(Form().VerseEntry().IsActive());
    host::sys::AdvanceFakeClock(1);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_FALSE(Form().VerseEntry().IsActive());
    EXPECT_EQ(Bar().ButtonText(kNavSelectBook), "Josh") << "the labels are the place's again";
    EXPECT_FALSE(Form().SuggestionBar().IsVisible());
}

TEST_F(NavigationLabelsFixture, AStoredPlacePastTheLastVerseTakesNoNumber)
{
    StartReader();
    u8 chapter[kUnitSize];
    WriteChapterUnit(chapter, 0);
    PushCurrent(LocationRecord::Create(kLocationBiblePosition, kNoVerse, sizeof chapter, chapter, ""));
    PressKey('1');
    EXPECT_FALSE(Form().VerseEntry().IsActive());
    EXPECT_EQ(m_app->GetCurrentVerse(), kNoVerse);
    // A letter still finds its book.
    PressKey('J');
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(5, 23, 0)) << "Joshua at its last chapter";
}

// Typed keys choose a verse wherever the form shows the Bible at one, whichever way the place
// was reached; a commentary entry takes none.
TEST_F(NavigationLabelsFixture, KeysTypeAVerseAfterEveryKindOfBiblePlace)
{
    StartReader();
    constexpr u16 kConcordancePassage = 9, kLaunchVerse = 11;
    struct Case {
        const char* what;
        u16 kind;
        bool typed;
    } cases[] = {
        {"a passage", kLocationBiblePosition, true},
        {"a jump from the concordance", kConcordancePassage, true},
        {"a ribbon", kLocationRibbon, true},
        {"a launch at a verse", kLaunchVerse, true},
        {"a bookmark's tap place", kLocationBookmarkTapPosition, true},
        {"a commentary entry", kLocationCommentary, false},
    };
    for (const Case& c : cases) {
        Form().VerseEntry().End(false);
        const u16 john = Verse(42, 0, 0);
        u8 data[kUnitSize];
        WriteChapterUnit(data, john);
        PushCurrent(LocationRecord::Create(c.kind, john, sizeof data, data, ""));
        for (int key : {'3', '1', '6'})
            PressKey(key);
        EXPECT_EQ(m_app->GetCurrentVerse() == Verse(42, 2, 15), c.typed) << c.what;
    }
}

// The ribbon command leaves a ribbon current; a typed reference then moves from it.
TEST_F(NavigationLabelsFixture, KeysTypeAVerseAfterTheRibbonCommand)
{
    StartReader();
    ShowChapter(Verse(0, 0, 0));
    ASSERT_TRUE(m_app->GoToRibbon(7));
    const LocationRecord* current = m_app->GetReferencesDatabase()->GetHistory()->GetCurrent();
    ASSERT_EQ(current->Kind(), kLocationRibbon);
    for (int key : {'R', 'O', 'M', '8', '2', '8'})
        PressKey(key);
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(44, 7, 27));
}
