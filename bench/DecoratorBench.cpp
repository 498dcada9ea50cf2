// Highlight decorator speed over the pieces of a first screen of a chapter (100 words of
// four verses): with no highlights, and with 1000 highlight ranges and bookmarks spread over
// the 176 verses, once with the verse cache filled and once from a cleared cache.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/formatters/HighlightDecorator.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/DeviceFolder.h"
#include "tests/support/FakeFormatterHost.h"

namespace {

// 176 verses of 150 bytes end at 26400, so the text offsets of the whole chapter fit in a u16.
constexpr u16 kVerses = 176;
constexpr u16 kVerseBytes = 150;
constexpr u16 kWordBytes = 6;
constexpr u32 kScreenWords = 100;

class BenchHost : public FakeFormatterHost {
public:
    BenchHost() { withReferences = false; }
};

// A references database in a fresh device root, with `items` marks over the chapter.
class MarkedChapter {
public:
    explicit MarkedChapter(u32 items)
    {
        // mkdtemp writes the folder's real name over the six X's, so it needs a writable buffer
        // and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "decorator-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        // The root is set before Open, so that the database is made under this folder and goes
        // with it in the destructor.
        host::sys::SetDeviceRoot(m_root);
        m_database.Open(kReferencesDbType, kReaderCreator, kReferencesDbName);
        CategoryHeader header = DefaultCategoryHeader();
        m_database.AddCategory("General", &header);
        header.backgroundColour = 0xFFFF80;
        m_database.AddCategory("Highlights", &header);
        // 176 is a multiple of 4, so i % 4 equals verse % 4: verses 3, 7, 11 and so on get
        // positions and the others ranges. With 1000 items that is 250 positions and 750 ranges,
        // five or six marks to a verse.
        for (u32 i = 0; i < items; ++i) {
            LocationRecord* item;
            const u16 verse = static_cast<u16>(i % kVerses);
            if (i % 4 == 3) {
                item = LocationRecord::Create(kLocationBiblePosition, verse, 0, nullptr, "");
            } else {
                // Starts run from 0 to 99, so a range ends at 111 at the latest, inside the 150
                // bytes of a verse. Item 20 covers 40 to 52 of verse 20.
                const u16 start = static_cast<u16>(i * 7 % 100);
                const BookmarkRange range{verse, start, verse, static_cast<u16>(start + 12)};
                item = LocationRecord::Create(kLocationTextRange, 0, sizeof range, &range, "");
            }
            m_database.AddItem(1, 1, item, nullptr, false);
            LocationRecord::Free(item);
        }
        m_host.referencesDb = &m_database;
        g_pFormatterHost = &m_host;
    }
    ~MarkedChapter()
    {
        // The global is cleared while the host and the database still exist, so it never points at
        // a destroyed member.
        g_pFormatterHost = nullptr;
        m_database.Close();
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
    CReferencesDatabase m_database;
    BenchHost m_host;
};

void DecorateScreen(CHighlightDecorator& decorator)
{
    // Word 30 is at offset 181, which is verse 1, whose text starts at 150. The last word, at 595,
    // is in verse 3.
    for (u32 w = 0; w < kScreenWords; ++w) {
        const u32 p = w * kWordBytes + 1;
        const u16 verse = static_cast<u16>(p / kVerseBytes);
        TextAttributes a{};
        a.entries[1].colour = 0xFFFFFF;
        a.length = kWordBytes - 1;
        decorator.DecorateVerseWord(verse, static_cast<u16>(verse * kVerseBytes), 0, static_cast<u16>(p), &a);
        benchmark::DoNotOptimize(a);
    }
}

void BM_ScreenWithMarks(benchmark::State& state)
{
    MarkedChapter chapter(static_cast<u32>(state.range(0)));
    CHighlightDecorator decorator;
    for (auto _ : state)
        DecorateScreen(decorator);
}
BENCHMARK(BM_ScreenWithMarks)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ScreenWithMarksFromAClearedCache(benchmark::State& state)
{
    MarkedChapter chapter(static_cast<u32>(state.range(0)));
    CHighlightDecorator decorator;
    for (auto _ : state) {
        // Clearing is inside the timed loop, so its own cost is counted too.
        decorator.ClearCache();
        DecorateScreen(decorator);
    }
}
BENCHMARK(BM_ScreenWithMarksFromAClearedCache)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

