// Building the study tools' test modules and the hosts they run under.
#include "StudyFixture.h"

#include "../../host/display/PngFixtures.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"

namespace {

ArticleModuleIdentity Identity(const char* name, std::uint32_t type, std::uint16_t version)
{
    ArticleModuleIdentity identity;
    identity.name = name;
    identity.type = type;
    identity.version = version;
    return identity;
}

ByteString RgbPng(int width, int height, std::uint8_t red)
{
    test_png::PngSpec spec;
    spec.width = width;
    spec.height = height;
    // Colour type 2 is PNG truecolour without alpha, which is why the loop adds three bytes for
    // each pixel.
    spec.colorType = 2;
    // Rows go from top to bottom and pixels from left to right. Red is the same all over, while
    // green and blue grow by 8 per column and row and wrap after 32 steps: column 33 gives 264,
    // stored as 8.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            spec.rows.insert(spec.rows.end(), {red, std::uint8_t(x * 8), std::uint8_t(y * 8)});
    return test_png::Encode(spec);
}

}  // namespace

std::string Take(void* block)
{
    if (!block)
        return "<null>";
    // The length comes from the block and not from a terminator, so zero bytes inside the block or
    // at its end are kept. The copy has to be made before the block is freed.
    std::string text(static_cast<const char*>(block), MemBlockSize(block));
    MemBlockFree(block);
    return text;
}

void StudyFixture::SetUp()
{
    SourceFixture::SetUp();
    // The global points into this fixture object, so it is valid only until TearDown clears it.
    g_pFormatterHost = &m_formatterHost;
}

void StudyFixture::TearDown()
{
    // The Bible is closed while the host pointer and the base fixture are still in place. The
    // pointer is cleared next and the base goes last, in the reverse order of SetUp.
    m_bible.Close(true);
    g_pFormatterHost = nullptr;
    SourceFixture::TearDown();
}

// The type is taken as an array of five characters, four and the terminator, so a literal of
// another length does not compile. A failed build is recorded with EXPECT, since ASSERT can't be
// used in a function that returns a value, and the caller still gets the contents as they stand.
PdbContents StudyFixture::CommentaryPart(const char (&type)[5], std::uint16_t version,
                                         const std::vector<CommentaryArticle>& articles)
{
    PdbContents contents;
    std::string error;
    EXPECT_TRUE(BuildCommentaryModule(Identity("Notes", FourCC(type), version), articles, CompressorOptions{},
                                      &contents, &error))
        << error;
    return contents;
}

PdbContents StudyFixture::Lexicon(const char (&type)[5], std::uint16_t version,
                                  const std::vector<std::pair<std::uint32_t, std::string>>& articles)
{
    LexiconInput input;
    input.identity = Identity("Strong's", FourCC(type), version);
    input.code = Text("SG");
    // The code is stored as given, without the scaling by five: an article under 50130 gets the
    // title "#50130".
    for (const auto& [code, text] : articles)
        input.articles.push_back({code, Text("#" + std::to_string(code)), Text(text)});
    PdbContents contents;
    std::string error;
    EXPECT_TRUE(BuildLexiconModule(input, CompressorOptions{}, &contents, &error)) << error;
    return contents;
}

PdbContents StudyFixture::Dictionary(const char (&type)[5], std::uint16_t version,
                                     const std::vector<std::pair<std::string, std::string>>& words,
                                     std::uint16_t formatKind)
{
    DictionaryInput input;
    input.identity = Identity("Words", FourCC(type), version);
    input.code = Text("WRD");
    input.formatKind = formatKind;
    // The headword is passed for both of the entry's first two texts, so these dictionaries never
    // have the two differ.
    for (const auto& [headword, article] : words)
        input.articles.push_back({Text(headword), Text(headword), Text(article)});
    PdbContents contents;
    std::string error;
    EXPECT_TRUE(BuildDictionaryModule(input, CompressorOptions{}, &contents, &error)) << error;
    return contents;
}

std::uint32_t StudyFixture::ScreenSize() const
{
    u32 size = 0;
    // Only the second attribute is asked for; the others are passed as null.
    m_host.ui->GetScreenAttributes(nullptr, &size, nullptr);
    return size;
}

PdbContents StudyFixture::Images(const char (&type)[5], const std::vector<Picture>& pictures,
                                 const std::map<std::uint16_t, std::vector<std::uint16_t>>& verses,
                                 std::uint32_t size, std::uint16_t density) const
{
    ImageModuleInput input;
    input.name = "Pictures";
    input.type = FourCC(type);
    input.version = 105;
    // A size of 0 stands for the current screen's, so a module can't be built here with a stored
    // size of 0.
    input.screenSize = size ? size : ScreenSize();
    input.density = density;
    for (const Picture& p : pictures) {
        ImageEntry entry;
        entry.png = RgbPng(p.width, p.height, p.red);
        entry.width = static_cast<std::uint16_t>(p.width);
        // This field carries the face flag as 1 or 0. The picture's height in pixels goes only
        // into the PNG made above.
        entry.height = static_cast<std::uint16_t>(p.face ? 1 : 0);
        entry.title = Text(p.title);
        entry.description = Text(p.description);
        input.images.push_back(entry);
    }
    input.verseImages = verses;
    PdbContents contents;
    std::string error;
    EXPECT_TRUE(BuildImageModule(input, &contents, &error)) << error;
    return contents;
}

void StudyFixture::OpenMainBible()
{
    Install("kjv.pdb", Bible(FourCC("KJVB"), 125));
    ASSERT_TRUE(m_bible.Open(FourCC("KJVB"), 0));
    // The host learns of the Bible only after it has opened; a failed open returns before this
    // line.
    m_formatterHost.mainBible = &m_bible;
}
