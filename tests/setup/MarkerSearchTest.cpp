// The search for the embedded setup description: the first marker at or after an offset,
// checked against memmem over random files, the fragment's extraction with its cap, and the
// reading of a byte range.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>

#include "setup/catalogue/MarkerSearch.h"

namespace {

// Each test writes a file under a directory of its own, opens it as a DesktopFile and puts one of
// three functions to work on it. FindMarkerInFile gives the offset of a marker from the start of
// the file, or -1; ExtractEmbeddedSetupData takes the text from a start marker to the end marker
// after it; ReadFileRange copies a given stretch. Make always uses the same path and the same
// m_file, so a reference it returned earlier shows the newest contents, and a test finishes with
// one file before making the next.
class MarkerSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::path(testing::TempDir()) / ("marker_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Writes the bytes and opens them.
    DesktopFile& Make(const std::string& bytes)
    {
        std::string path = (m_dir / "f.pdb").string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before it is opened below.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(m_file.Open(path));
        return m_file;
    }

    std::filesystem::path m_dir;
    DesktopFile m_file;
};

// The reference answer, with the offset counted from the start of the bytes and not from where the
// search began.
std::int64_t ByMemmem(const std::string& hay, std::string_view marker, std::size_t start)
{
    // Without this the length left to search would wrap around to a huge number. A start exactly
    // at the end is let through and searches no bytes.
    if (start > hay.size())
        return -1;
    const void* at = ::memmem(hay.data() + start, hay.size() - start, marker.data(), marker.size());
    return at ? static_cast<const char*>(at) - hay.data() : -1;
}

TEST_F(MarkerSearchTest, FindsWhatMemmemFindsOverRandomFiles)
{
    // A fixed seed makes the same files on each run, so a round named in a failure can be
    // repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        // Sizes around the old 504-byte window and across the block boundary, markers planted
        // at random places, some cut short, from a small alphabet so partial matches abound.
        std::size_t size = std::uniform_int_distribution<std::size_t>(0, round % 4 == 0 ? 140000 : 1600)(random);
        std::string bytes(size, '\0');
        // These twelve characters do not include the letter a, so the word setupxmldata cannot
        // come up by chance and whole tags come from the planting below.
        for (char& c : bytes)
            c = "<setupxmld/>"[random() % 12];
        int plants = static_cast<int>(random() % 3);
        for (int p = 0; p < plants && size > 20; ++p) {
            std::size_t at = random() % size;
            std::string_view marker = p % 2 ? kSetupDataEnd : kSetupDataStart;
            // The marker is cut to the room left, so the string keeps its size. In 30 bytes, a
            // start marker planted at 25 leaves just its first five characters.
            bytes.replace(at, std::min(marker.size(), size - at), marker.substr(0, std::min(marker.size(), size - at)));
        }
        // Runs from 0 to one past the end: for a size of 10 the start is 0 to 11, where 10 leaves
        // nothing to search and 11 lies outside the file.
        std::size_t start = size ? random() % (size + 2) : 0;
        DesktopFile& file = Make(bytes);
        // The two markers, and the shortest a search can be asked for.
        for (std::string_view marker : {kSetupDataStart, kSetupDataEnd, std::string_view("/"), std::string_view("d/")})
            ASSERT_EQ(FindMarkerInFile(file, marker, start, nullptr, nullptr), ByMemmem(bytes, marker, start))
                << "round " << round << " size " << size << " start " << start;
    }
}

TEST_F(MarkerSearchTest, TheEdgesOfTheFileAndOfTheOldWindows)
{
    const std::string fragment = "<setupxmldata><database name=\"A\"/></setupxmldata>";
    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t expected;
    };
    // The straddling rows put the tag seven bytes before a boundary: 245 + 7 = 252, 497 + 7 = 504,
    // and 7 short of 1 MiB. Its 14 characters then lie half on each side, so a search that did not
    // carry bytes over the boundary would miss it.
    const Case cases[] = {
        {"the end marker ends at the last byte", std::string(3000, 'x') + fragment, 3000},
        {"straddling the 252/504 step", std::string(245, 'x') + fragment, 245},
        {"straddling the 504 window", std::string(497, 'x') + fragment, 497},
        {"straddling a 1 MiB stretch", std::string((1 << 20) - 7, 'x') + fragment, (1 << 20) - 7},
        {"a file shorter than the marker", "<setupxml", -1},
        {"an empty file", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMarkerInFile(Make(c.bytes), kSetupDataStart, 0, nullptr, nullptr), c.expected) << c.what;
    EXPECT_EQ(FindMarkerInFile(Make("abc"), kSetupDataStart, 4, nullptr, nullptr), -1) << "a start past the end";
}

TEST_F(MarkerSearchTest, ExtractionTakesBothMarkersAndRefusesAHugeFragment)
{
    std::string out;
    const std::string fragment = "<setupxmldata><database name=\"A\"/></setupxmldata>";
    EXPECT_EQ(ExtractEmbeddedSetupData(Make("head" + fragment + "tail</setupxmldata>"), &out, nullptr, nullptr),
              SetupDataResult::Found);
    // The fragment keeps both its markers and ends at the first end marker after the start; the
    // second one, behind the tail, is not reached.
    EXPECT_EQ(out, fragment);
    EXPECT_EQ(ExtractEmbeddedSetupData(Make("</setupxmldata><setupxmldata>"), &out, nullptr, nullptr),
              SetupDataResult::None)
        << "the end marker counts only after the start";
    // The spaces alone fill the limit, so with the markers added the fragment is over it.
    std::string huge = "<setupxmldata>" + std::string(kMaxSetupDataSize, ' ') + "</setupxmldata>";
    EXPECT_EQ(ExtractEmbeddedSetupData(Make(huge), &out, nullptr, nullptr), SetupDataResult::Refused);
    std::string unclosed = "<setupxmldata>" + std::string(kMaxSetupDataSize, ' ');
    EXPECT_EQ(ExtractEmbeddedSetupData(Make(unclosed), &out, nullptr, nullptr), SetupDataResult::Refused)
        << "a fragment still open at the limit is refused without a look further";
    EXPECT_EQ(ExtractEmbeddedSetupData(Make("<setupxmldata>" + std::string(100, ' ')), &out, nullptr, nullptr),
              SetupDataResult::None)
        << "a short file without the end marker has no fragment";
}

TEST_F(MarkerSearchTest, AHugeFragmentIsRefusedWithoutBeingRead)
{
    // Two gigabytes that take no disk: a start marker, a hole, an end marker.
    const std::string path = (m_dir / "huge.pdb").string();
    std::ofstream(path, std::ios::binary) << kSetupDataStart;
    std::filesystem::resize_file(path, 2ull << 30);
    // Append mode matters: opening the file for plain output would cut it to nothing and lose the
    // start marker and the hole.
    std::ofstream(path, std::ios::binary | std::ios::app) << kSetupDataEnd;
    ASSERT_TRUE(m_file.Open(path));
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    std::string out;
    EXPECT_EQ(ExtractEmbeddedSetupData(m_file, &out, nullptr, nullptr), SetupDataResult::Refused);
    ::getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is the peak of resident memory in kilobytes, so this allows 64 MiB of
    // growth for a fragment of 2 GiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more held at the peak";
    EXPECT_TRUE(out.empty());

    // A file of no fragment at all is searched to its end without holding it either.
    std::filesystem::resize_file(path, 0);
    std::filesystem::resize_file(path, 1ull << 30);
    ASSERT_TRUE(m_file.Open(path));
    EXPECT_EQ(ExtractEmbeddedSetupData(m_file, &out, nullptr, nullptr), SetupDataResult::None);
    ::getrusage(RUSAGE_SELF, &before);
    // The two records have changed places: after still holds the peak from the first half, and
    // before now holds the newer one.
    EXPECT_LT(before.ru_maxrss - after.ru_maxrss, 64 * 1024) << "kilobytes more held at the peak";
}

TEST_F(MarkerSearchTest, ARangeIsReadOnlyWhenItLiesInTheFile)
{
    struct Case {
        const char* what;
        std::uint64_t from, to;
        bool read;
        const char* text;
    };
    // The range takes in its start and leaves out its end, so 2 to 5 gives three bytes. An empty
    // range is accepted at 8, the file's size, but refused at 9.
    const Case cases[] = {
        {"the middle", 2, 5, true, "cde"},
        {"the whole file", 0, 8, true, "abcdefgh"},
        {"nothing at the end", 8, 8, true, ""},
        {"the end before the start", 5, 2, false, ""},
        {"an end past the file", 6, 9, false, ""},
        {"a start past the file", 9, 9, false, ""},
    };
    DesktopFile& file = Make("abcdefgh");
    for (const Case& c : cases) {
        // A fresh string for each row, so the comparison below also shows that a refused range
        // leaves nothing in it.
        std::string out;
        EXPECT_EQ(ReadFileRange(file, c.from, c.to, &out, nullptr, nullptr), c.read) << c.what;
        EXPECT_EQ(out, c.text) << c.what;
    }
}

}  // namespace
