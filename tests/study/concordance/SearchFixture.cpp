// The concordance search fixture: a Bible written by the builder, both concordances collected
// from it as the module builder's command collects them.
#include "SearchFixture.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/ConcordanceWords.h"

namespace {

// Builds the modules a search test runs on and turns search results back into labels. BuildModules
// lays the verses out in memory, writes and opens a Bible, collects words and Strong's numbers
// from the opened Bible, writes and opens the two concordances, and points m_context at them.
// Search evaluates an expression on that context, and LabelOf names the verses found through
// kVerses, the table that also supplied their text. The option members are read while the modules
// are built, so a test sets them before BuildModules; a later change needs another build.
constexpr u16 kGenesis = 0, kExodus = 1, kMatthew = 39;

// One verse placed by 0-based numbers: {kGenesis, 1, 0} is Genesis 2:1. Labels must be unique, as
// VerseOf takes the first match.
struct LabelledVerse {
    const char* label;
    u16 book;
    u16 chapter;  // from 0
    u16 verse;    // from 0
    const char* text;
};

// "$@ZnsL" is the Strong's number H7225.
const LabelledVerse kVerses[] = {
    {"G1", kGenesis, 0, 0, "Love is patient, love is kind."},
    {"G2", kGenesis, 0, 1, "They hate the light and love the darkness."},
    {"G3", kGenesis, 0, 2, "Faith, hope, and love abide."},
    {"G4", kGenesis, 0, 3, "A a b; the end."},
    {"G5", kGenesis, 0, 4, "Beloved, love one another: for love is of God."},
    {"G6", kGenesis, 0, 5, "He loveth the truth."},
    {"G7", kGenesis, 1, 0, "Faith never faileth."},
    {"E1", kExodus, 0, 0, "Hate stirreth up strifes: but love covereth all sins."},
    {"E2", kExodus, 0, 1, "Fear not, neither hate thy brother."},
    {"E3", kExodus, 0, 2, "There is no fear in love; but perfect love casteth out fear and hate."},
    // Joined words: a key of two parts ("beer-sheba"), and "lord" both alone and inside "Lord's".
    {"E4", kExodus, 0, 3, "Unto Beer-sheba went the Lord's servant."},
    {"E5", kExodus, 0, 4, "The lord of the Lord's house."},
    // LORD in capitals, which a concordance may keep apart.
    {"E6", kExodus, 0, 5, "The LORD is my shepherd."},
    {"M1", kMatthew, 0, 0, "Faith $@ZnsL cometh by hearing, and hearing by the word."},
    {"M2", kMatthew, 0, 1, "Now abideth faith, hope, charity."},
    {"M3", kMatthew, 0, 2, "love hate fear"},
};

template <typename Module>
std::unique_ptr<Module> OpenModule(const DatabaseIdentity& identity)
{
    auto module = std::make_unique<Module>();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. A module that fails to open is still handed back,
    // with the test marked as failed.
    EXPECT_TRUE(module->Open(&identity, 0, 0)) << module->Status();
    return module;
}

// The book table is copied from the Bible, so the concordance orders its books as the Bible does.
// Verse words are left unset here; BuildModules adds them to the word concordance alone.
ConcordanceModuleInput ConcordanceOf(CBibleTextModule& bible, const WordCollection& words, std::uint32_t type)
{
    ConcordanceModuleInput input;
    input.name = "Fixture Concordance";
    input.type = type;
    StoreBookTable(bible.Text().BookTable(), &input);
    for (const auto& [key, verses] : words.keys)
        input.words.push_back({key, verses});
    return input;
}

}  // namespace

void SearchFixture::SetUp()
{
    ModuleFixture::SetUp();
    // BuildModules takes section sizes and verse positions from the versification.
    ASSERT_TRUE(m_versification.IsLoaded());
}

void SearchFixture::BuildModules(const std::vector<std::uint16_t>& bookOrder)
{
    BibleModuleInput input;
    input.name = "Fixture Bible";
    input.type = 0x46495842;  // 'FIXB'
    input.books = bookOrder;
    input.hasStrongs = true;
    // Both sections whole, as a real text holds them; verses without text stay empty.
    const ByteString filler(m_everyVerse.begin(), m_everyVerse.end());
    // Sections get their full size before any verse is placed, since the code below indexes into
    // them. The third is sized only when m_everyVerse has text for it.
    for (u16 s = 0; s < (m_everyVerse.empty() ? 2 : 3); ++s)
        input.sections[s].resize(m_versification.VersesInSection(s), filler);
    std::uint32_t word = 0;
    // Counts in base 26 with the lowest digit first, after a fixed "aa": word 12 is "aamaaa", word
    // 13 "aanaaa", word 26 "aaabaa". Four digits give 456976 different words before they repeat.
    auto ownWord = [&word] {
        std::string text = "aa";
        for (std::uint32_t n = word++, i = 0; i < 4; ++i, n /= 26)
            text += char('a' + n % 26);
        return text;
    };
    // Replaces any m_everyVerse text in the first two sections; the third keeps it.
    for (u16 s = 0; m_largeVocabulary && s < 2; ++s)
        for (ByteString& verse : input.sections[s]) {
            // Drawn in a statement of its own, because the operands of + have no fixed order of
            // evaluation and the two words of a verse could otherwise change places.
            const std::string first = ownWord();
            const std::string text = first + " " + ownWord() + ".";
            verse.assign(text.begin(), text.end());
        }
    // Runs after the fillers so that the labelled verses overwrite them.
    for (const LabelledVerse& verse : kVerses) {
        const SectionPosition at = m_versification.SectionOfVerse(m_versification.VerseIndex(verse.book, verse.chapter, verse.verse));
        input.sections[at.section][at.verseInSection] = ByteString(verse.text, verse.text + std::strlen(verse.text));
    }
    for (u16 book : {kGenesis, kExodus, kMatthew}) {
        input.fullNames[book] = book == kGenesis ? "Genesis" : book == kExodus ? "Exodus" : "Matthew";
        input.shortNames[book] = book == kGenesis ? "Gen" : book == kExodus ? "Exod" : "Matt";
    }
    PdbContents bibleContents;
    BibleModuleReport report;
    std::string error;
    ASSERT_TRUE(BuildBibleModule(input, {}, &bibleContents, &report, &error)) << error;
    m_bible = OpenModule<CBibleTextModule>(WriteDatabase("Bible.pdb", bibleContents));

    WordCollection words, numbers;
    WordCollectionOptions options;
    options.formsApart = m_formsApart;
    ASSERT_TRUE(CollectBibleWords(*m_bible, m_versification, options, &words, &error)) << error;
    ASSERT_TRUE(CollectStrongsNumbers(*m_bible, m_versification, &numbers, &error)) << error;
    PdbContents wordContents, numberContents;
    ConcordanceModuleReport built;
    ConcordanceModuleInput wordInput = ConcordanceOf(*m_bible, words, 0x46495843);
    if (m_verseWords) {
        ASSERT_TRUE(CollectVerseWords(*m_bible, m_versification, words, &wordInput.verseWords, &error)) << error;
        // The verse words record which Bible they came from. A set m_verseWordsBible falsifies the
        // type alone, while creator and record count stay true, so a refusal to compare them comes
        // from the type.
        wordInput.bibleType = m_verseWordsBible ? m_verseWordsBible : m_bible->Database()->Identity().type;
        wordInput.bibleCreator = m_bible->Database()->Identity().creator;
        wordInput.bibleRecords = m_bible->Database()->GetRecordCount();
        wordInput.verseWordsForm = m_verseWordsForm;
    }
    ASSERT_TRUE(BuildConcordanceModule(wordInput, &wordContents, &built, &error)) << error;
    ASSERT_TRUE(BuildConcordanceModule(ConcordanceOf(*m_bible, numbers, 0x46495853), &numberContents, &built, &error))
        << error;
    m_concordance = OpenModule<CConcordanceModule>(WriteDatabase("Words.pdb", wordContents));
    m_strongs = OpenModule<CConcordanceModule>(WriteDatabase("Numbers.pdb", numberContents));
    // Done after the concordances are built, so they keep describing the first text. The input
    // still holds every verse, and just the listed ones change.
    if (!m_textRead.empty()) {
        for (const auto& [label, text] : m_textRead) {
            const SectionPosition at = m_versification.SectionOfVerse(VerseOf(label));
            input.sections[at.section][at.verseInSection] = ByteString(text.begin(), text.end());
        }
        ASSERT_TRUE(BuildBibleModule(input, {}, &bibleContents, &report, &error)) << error;
        // The concordance has stored the first Bible's record count, so a different count here
        // would make the verse words look foreign.
        ASSERT_EQ(bibleContents.records.size(), m_bible->Database()->GetRecordCount());
        // A file name of its own, as the first Bible stays open until this assignment replaces it.
        m_bible = OpenModule<CBibleTextModule>(WriteDatabase("Read.pdb", bibleContents));
    }

    // A fresh context also drops the text word numbers gathered on an earlier build. Its pointers
    // are borrowed from the fixture's members, so they are set last and hold until the next build.
    // The books chosen in m_range carry over.
    m_context = SearchContext{};
    m_context.concordance = m_concordance.get();
    m_context.strongsConcordance = m_strongs.get();
    m_context.range = &m_range;
    m_context.versification = &m_versification;
    m_context.bible = m_bible.get();
}

std::vector<std::string> SearchFixture::Search(const char* expression)
{
    SearchTermList positive;
    VerseList found = nullptr;
    EXPECT_TRUE(EvaluateSearchExpression(m_context, expression, &positive, &found)) << expression;
    // The filter takes the terms the evaluation left in positive. The list it returns replaces the
    // one passed in, so a single free at the end is enough.
    found = FilterVersesByPhrases(m_context, found, &positive);
    std::vector<std::string> labels;
    for (u32 i = 0; i < VerseCount(found); ++i)
        labels.push_back(LabelOf(found[i]));
    MemBlockFree(found);
    return labels;
}

VerseIndex SearchFixture::VerseOf(const std::string& label) const
{
    for (const LabelledVerse& verse : kVerses)
        if (label == verse.label)
            return m_versification.VerseIndex(verse.book, verse.chapter, verse.verse);
    // ADD_FAILURE does not leave the function, so a value must still be returned.
    ADD_FAILURE() << "no verse " << label;
    return kNoVerse;
}

std::string SearchFixture::LabelOf(VerseIndex index) const
{
    for (const LabelledVerse& verse : kVerses)
        if (m_versification.VerseIndex(verse.book, verse.chapter, verse.verse) == index)
            return verse.label;
    // A verse outside the table is no failure: tests on filler text expect its index, such as "?6"
    // for Genesis 1:7.
    return "?" + std::to_string(index);
}
