// Direct verse entry typed on the keyboard: what each run of keys shows on the labels, where
// the passage goes, when the error sounds and when the entry ends; and its time-out.
#include "NavigationLabelsFixture.h"

#include "host/sys/Clock.h"
#include "host/sys/Sound.h"
#include "host/win/WinConstants.h"
#include "reader/mainform/ReadingFormCommandIds.h"

TEST(VerseEntryKeys, VirtualKeysMapToWhatTheyType)
{
    struct Case {
        u16 key;
        VerseEntryKey::Kind kind;
        char character;
    } cases[] = {
        {'0', VerseEntryKey::kDigit, '0'},      {'9', VerseEntryKey::kDigit, '9'},
        {VK_NUMPAD0, VerseEntryKey::kDigit, '0'}, {VK_NUMPAD0 + 7, VerseEntryKey::kDigit, '7'},
        {'A', VerseEntryKey::kLetter, 'A'},     {'Z', VerseEntryKey::kLetter, 'Z'},
        {VK_SPACE, VerseEntryKey::kSeparator, 0}, {VK_OEM_PERIOD, VerseEntryKey::kSeparator, 0},
        {VK_DECIMAL, VerseEntryKey::kSeparator, 0}, {46, VerseEntryKey::kPass, 0},
        // Codes 106 to 122 are the pad's operators and function keys, never letters.
        {0x6A, VerseEntryKey::kForeign, 0},     {VK_F1, VerseEntryKey::kForeign, 0},
        {0x7A, VerseEntryKey::kForeign, 0},     {VK_LEFT, VerseEntryKey::kForeign, 0},
        {VK_BACK, VerseEntryKey::kForeign, 0},
    };
    for (const Case& c : cases) {
        const VerseEntryKey key = ClassifyVerseEntryKey(c.key);
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.character, c.character) << c.key;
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
