// Fuzz target: verse texts and cross-reference positions from outside, built into a Bible
// and a companion module, shown through the verse formatter: the chapter expanded, laid out
// and drawn in a text view, tapped, its offsets mapped and its text stripped, and a reference
// list from the input expanded.
// Input: a flags byte (bit 0 a companion, bit 1 the application's cross references, bit 2
// invisible links, bits 3-4 the Strong's mode, bit 5 footnotes, bit 6 cross references, bit 7
// paragraphs), a position seed byte, then verse texts of Genesis 1 separated by line feeds; a
// text after a form feed is taken as a packed reference list.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "content/styles/StyleSheetInstall.h"
#include "host/gdi/Surface.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "tests/support/FakeFormatterHost.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/CompanionModuleWriter.h"

namespace {

constexpr std::uint32_t kBibleType = 0x4B4A5642, kCompanionType = 0x4B4A5658;  // KJVB, KJVX
// Bounds both the resized verse section and the loop that fills it, so the index stays inside the
// section.
constexpr std::size_t kMostVerses = 8;

// One object plays both hosts, so the formatter and the sources see the same services. The using
// line keeps the base's other GetUiServices visible, which the override below would otherwise
// hide.
class Hosts : public FakeFormatterHost, public CSourceHost {
public:
    using FakeFormatterHost::GetUiServices;
    CUiServices* GetUiServices() override { return ui; }
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }
    DatabaseList* GetDatabaseList() override { return nullptr; }
    OpenDatabaseCache* GetOpenDatabases() override { return &cache; }
    ProductMode GetProductMode() const override { return kProductReader; }

    BookInfoTables catalogue;
    OpenDatabaseCache cache;
};

class FuzzView : public CTextView {
public:
    // The region is a member and is built after the CTextView base, so it is attached in the body
    // and not passed to the base. The view keeps the address of the host's pointer, so the host
    // must outlive it.
    FuzzView(CPALForm* form, CUiServices** ui) : CTextView(form, 7, 0, 10), m_region(form, 0, 0, 240, 320)
    {
        m_ppUiServices = ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};

std::filesystem::path g_root;
// Never deleted, so it is still there when the view and form are destroyed at exit. The view is
// declared after the form and therefore goes first.
Hosts* g_hosts = nullptr;
std::unique_ptr<CPALForm> g_form;
std::unique_ptr<FuzzView> g_view;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

// The path is in device form, with backslashes, and must name the same folder that Write fills
// below g_root.
DatabaseListEntry Entry(const char* file, std::uint32_t type)
{
    DatabaseListEntry entry{};
    entry.identity.type = type;
    entry.identity.creator = 0x56414461;
    SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + file).c_str());
    entry.styleVariant = 1;
    return entry;
}

bool Write(const char* file, const PdbContents& contents)
{
    return WritePdbFile(g_root / "My Documents" / "Orvane" / file, contents);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "verse-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, which is why it needs a writable buffer
    // and why the pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "verse formatter fuzzer: no temporary folder\n");
        std::abort();
    }
    g_root = pattern;
    // Registered after g_root was constructed, so at exit it runs before g_root is destroyed.
    std::atexit(RemoveRoot);
    std::filesystem::create_directories(g_root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(g_root);
    host::gdi::ResizeScreen(240, 320);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"VerseFuzz";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"VerseFuzz", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    WinSetDrawWindow(window);
    InstallStyleSheetManager();
    g_hosts = new Hosts;
    g_hosts->ui = CUiServices::Create();
    // Without services or tables no input could test anything, so the run stops here instead of
    // passing every input.
    if (!g_hosts->ui || !g_hosts->catalogue.Load() || !g_hosts->versification.IsLoaded()) {
        std::fprintf(stderr, "verse formatter fuzzer: no drawing services or tables\n");
        std::abort();
    }
    g_pFormatterHost = g_hosts;
    g_pSourceHost = g_hosts;
    g_form = std::make_unique<CPALForm>(1000);
    g_view = std::make_unique<FuzzView>(g_form.get(), &g_hosts->ui);
    g_view->Update();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0], seed = data[1];
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string list;
    // The first form feed splits the input: "ab", a form feed and "xyz" give the verse text "ab"
    // and the three list bytes "xyz".
    if (const std::size_t feed = rest.find('\f'); feed != std::string::npos) {
        list = rest.substr(feed + 1);
        rest.resize(feed);
    }

    BibleModuleInput input;
    std::string error;
    UseCatalogueBible(g_hosts->catalogue, "KJV", &input, &error);
    UseEnglishBookNames(&input);
    // Only the first verses have strings: the rest of the chapter reads what follows them.
    input.sections[0].resize(kMostVerses);
    std::size_t verses = 0;
    // The bound is inclusive, so an empty text still gives one empty verse, and "a" with a line
    // feed after it gives two: "a" and an empty one.
    for (std::size_t at = 0; at <= rest.size() && verses < kMostVerses; ++verses) {
        std::size_t end = rest.find('\n', at);
        if (end == std::string::npos)
            end = rest.size();
        ByteString text(rest.begin() + at, rest.begin() + end);
        // Zero bytes become spaces, so that no verse text holds a zero in its middle.
        for (std::uint8_t& c : text)
            c = c ? c : ' ';
        input.sections[0][verses] = std::move(text);
        at = end + 1;
    }
    // The other tables get one fixed entry each, leaving the verse texts as the part of the Bible
    // that the input changes.
    input.books = {0};
    input.headings = {ByteString{'H'}};
    input.footnotes = {ByteString{'F'}};
    input.moduleStrings = {ByteString{'M'}};
    input.introductions = {ByteString{'I'}};
    input.hasStrongs = true;
    PdbContents bible;
    BibleModuleReport report;
    if (!BuildBibleModule(input, CompressorOptions{0, 0}, &bible, &report, &error) || !Write("bible.pdb", bible))
        return 0;

    CompanionModuleInput companion;
    companion.type = kCompanionType;
    companion.version = 130;
    companion.linkMode = (flags & 4) ? 1 : 0;
    for (std::size_t i = 0; i < verses; ++i) {
        CompanionEntry entry;
        entry.verse = static_cast<std::uint16_t>(i);
        // With seed 100 the verses get positions 100, 200, 0, 100 and so on. Values run up to 299
        // whatever the text's length, so a position may lie past the end of its verse.
        entry.position = static_cast<std::uint16_t>(seed * (i + 1) % 300);
        entry.list = {0, 0, 0};
        companion.entries.push_back(entry);
    }
    PdbContents companionFile;
    if (!BuildCompanionModule(companion, &companionFile, &error) || !Write("companion.pdb", companionFile))
        return 0;

    // Reset whole, so no preference survives from the last input. Flags 0x38 then give Strong's
    // mode 3, footnotes on, cross references off and the text arranged by verses.
    g_hosts->prefs = DisplayPrefs{};
    g_hosts->prefs.strongsNumbers = (flags >> 3) & 3;
    g_hosts->prefs.showFootnotes = (flags >> 5) & 1;
    g_hosts->prefs.showCrossReferences = (flags >> 6) & 1;
    g_hosts->prefs.arrangeTextBy = (flags >> 7) ? kArrangeByParagraphs : kArrangeByVerses;
    g_hosts->prefs.applyColours = 1;

    BibleSource source;
    CCrossReferenceModule crossReferences;
    DatabaseListEntry bibleEntry = Entry("bible.pdb", kBibleType);
    DatabaseListEntry companionEntry = Entry("companion.pdb", kCompanionType);
    if (!source.OpenText(&bibleEntry))
        return 0;
    // The result is ignored: without its companion the Bible is still shown.
    if (flags & 1)
        source.OpenCompanion(&companionEntry);
    // The same companion file serves as the application's module. The host is left pointing at a
    // local object, so the pointer must be cleared before this function returns.
    if ((flags & 2) && crossReferences.Open(&companionEntry.identity, 0, 0))
        g_hosts->crossReferences = &crossReferences;

    CVerseFormatter formatter;
    formatter.SetSource(&source);
    g_view->SetFormatter(&formatter);
    // The chapter comes first, then the reference list, through the same formatter and view, so
    // the records of the first are cleared before the second is built.
    for (int passage = 0; passage < 2; ++passage) {
        formatter.ClearRecords();
        void* text = nullptr;
        if (passage == 0) {
            text = formatter.BuildChapterText(0);
        } else if (!list.empty() && list.size() % 3 == 0) {
            const u8* cursor = reinterpret_cast<const u8*>(list.data());
            // BuildPassageText receives a cursor but no size, so the list's length has to be
            // checked beforehand; a malformed list leaves the text null and the pass is skipped.
            if (CheckedPackedListLength(cursor, static_cast<u32>(list.size())) != 0)
                text = formatter.BuildPassageText(&cursor);
        }
        // The text is freed here when the view did not take it; after a successful SetText it is
        // no longer this function's to free.
        if (!text || !g_view->SetText(text)) {
            MemBlockFree(text);
            continue;
        }
        g_view->LayoutAll();
        g_view->Draw();
        // Taps a grid of 9 by 9 points over the laid-out view. A point packs x in the low 16 bits
        // and y in the high ones: x 32, y 41 becomes 0x00290020. The location a tap returns is the
        // caller's to free.
        for (std::uint32_t y = 4; y < 320; y += 37) {
            for (std::uint32_t x = 3; x < 240; x += 29) {
                u32 point = x | y << 16;
                LocationRecord::Free(formatter.LinkAt(g_view.get(), &point));
            }
        }
        for (const VerseMapEntry& entry : formatter.VerseMap()) {
            // Starts from the seed for every entry, in range or not, and feeds the display offset
            // straight back into the reverse mapping.
            u16 offset = seed;
            formatter.TextToDisplayOffset(entry.verse, &offset);
            formatter.DisplayToTextOffset(entry.verse, &offset, (seed & 1) != 0);
        }
        const u32 count = g_view->TextCount();
        // Stripping edits the text in place, so it works on a copy with its own ending zero.
        std::string copy(reinterpret_cast<const char*>(g_view->Text()), count);
        copy.push_back('\0');
        // The length is a u16: without the cap, a count of 0x10005 would wrap to 5.
        StripHiddenMarkup(reinterpret_cast<u8*>(copy.data()), static_cast<u16>(count < 0xFFFF ? count : 0xFFFF));
    }
    // The view outlives this input while the formatter and modules are locals, so the view lets go
    // of the formatter first and the host drops its module pointer before they are destroyed.
    g_view->SetFormatter(nullptr);
    g_view->Reset(true, false);
    g_hosts->crossReferences = nullptr;
    source.Close(true);
    formatter.FreeStyleCache();
    return 0;
}
