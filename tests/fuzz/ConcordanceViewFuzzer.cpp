// Fuzz target: the concordance result as the concordance form shows it. A search expression
// from outside is searched over a small Bible and its concordances, and whatever the search
// gives (the record, the text for nothing found, or nothing at all) goes to a text view driven
// by the result formatter: the scroll bar's question (which, with no text, asks the formatter
// for an initial text with null arguments), drawing, scrolling, taps and the whole layout.
// Input: a flags byte (bit 0 verse excerpts, bit 1 bold, bit 2 no Bible open, bits 3-4 the
// words around a hit less 2, bits 5-6 the text size), then the expression.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/databases/DatabaseIdentity.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/styles/StyleSheetInstall.h"
#include "host/gdi/Surface.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "study/concordance/ConcordanceFormatter.h"
#include "study/concordance/SearchRange.h"
#include "tests/fuzz/FuzzModuleFile.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/ConcordanceWords.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

struct Counter : CMatchCountHost {
    u16 count = 0;
    void SetSearchMatchCount(u16 n, bool) override { count = n; }
    u16 SearchMatchCount() const override { return count; }
};

class FuzzView : public CTextView {
public:
    FuzzView(CPALForm* form, CUiServices** ui) : CTextView(form, 1902, 1903, 10), m_region(form, 1, 16, 238, 275)
    {
        m_ppUiServices = ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};

struct Verse {
    u16 book, chapter, verse;  // from 0
    const char* text;
};
// Genesis, Exodus and Matthew, with words that overlap, punctuation and a Strong's number.
const Verse kVerses[] = {
    {0, 0, 0, "In the beginning God created the heaven and the earth."},
    {0, 0, 1, "Love is patient, love is kind; faith, hope and love abide."},
    {0, 0, 2, "They hate the light and love the darkness."},
    {0, 1, 0, "Faith never faileth: the Lord's servant went unto Beer-sheba."},
    {1, 0, 0, "Hate stirreth up strifes: but love covereth all sins."},
    {1, 2, 4, "There is no fear in love; but perfect love casteth out fear and hate."},
    {39, 0, 0, "Faith $@ZnsL cometh by hearing, and hearing by the word of God."},
    {39, 4, 2, "Now abideth faith, hope, charity, these three."},
};

CUiServices* g_ui = nullptr;
Versification* g_versification = nullptr;
SearchRange* g_range = nullptr;
CBibleTextModule* g_bible = nullptr;
CConcordanceModule* g_words = nullptr;
CConcordanceModule* g_numbers = nullptr;
std::unique_ptr<CPALForm> g_form;
std::unique_ptr<FuzzView> g_view;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "concordance view fuzzer: %s\n", what);
    std::abort();
}

DatabaseIdentity Write(const char* file, const PdbContents& contents)
{
    if (!WritePdbFile(host::sys::DeviceRoot() / "My Documents" / "Orvane" / file, contents))
        Fail("a module was not written");
    DatabaseIdentity identity{};
    identity.creator = contents.creator;
    identity.type = contents.type;
    SetIdentityPath(&identity, (std::string("\\My Documents\\Orvane\\") + file).c_str());
    return identity;
}

ConcordanceModuleInput ConcordanceOf(const WordCollection& words, std::uint32_t type)
{
    ConcordanceModuleInput input;
    input.name = "Fuzz Concordance";
    input.type = type;
    StoreBookTable(g_bible->Text().BookTable(), &input);
    for (const auto& [key, verses] : words.keys)
        input.words.push_back({key, verses});
    return input;
}

void BuildModules()
{
    BibleModuleInput bible;
    bible.name = "Fuzz Bible";
    bible.type = 0x46555A42;  // 'FUZB'
    bible.books = {0, 1, 39};
    bible.hasStrongs = true;
    for (u16 s = 0; s < 2; ++s)
        bible.sections[s].resize(g_versification->VersesInSection(s));
    for (const Verse& verse : kVerses) {
        const SectionPosition at =
            g_versification->SectionOfVerse(g_versification->VerseIndex(verse.book, verse.chapter, verse.verse));
        bible.sections[at.section][at.verseInSection] = ByteString(verse.text, verse.text + std::strlen(verse.text));
    }
    bible.fullNames[0] = "Genesis";
    bible.fullNames[1] = "Exodus";
    bible.fullNames[39] = "Matthew";
    bible.shortNames[0] = "Gen";
    bible.shortNames[1] = "Exod";
    bible.shortNames[39] = "Matt";
    PdbContents contents;
    BibleModuleReport report;
    std::string error;
    if (!BuildBibleModule(bible, {}, &contents, &report, &error))
        Fail(error.c_str());
    DatabaseIdentity identity = Write("bible.pdb", contents);
    g_bible = new CBibleTextModule;
    if (!g_bible->Open(&identity, 0, 0))
        Fail("the Bible did not open");

    WordCollection words, numbers;
    if (!CollectBibleWords(*g_bible, *g_versification, {}, &words, &error) ||
        !CollectStrongsNumbers(*g_bible, *g_versification, &numbers, &error))
        Fail(error.c_str());
    PdbContents wordContents, numberContents;
    ConcordanceModuleReport built;
    if (!BuildConcordanceModule(ConcordanceOf(words, 0x46555A43), &wordContents, &built, &error) ||
        !BuildConcordanceModule(ConcordanceOf(numbers, 0x46555A53), &numberContents, &built, &error))
        Fail(error.c_str());
    DatabaseIdentity wordIdentity = Write("words.pdb", wordContents);
    DatabaseIdentity numberIdentity = Write("numbers.pdb", numberContents);
    g_words = new CConcordanceModule;
    g_numbers = new CConcordanceModule;
    if (!g_words->Open(&wordIdentity, 0, 0) || !g_numbers->Open(&numberIdentity, 0, 0))
        Fail("a concordance did not open");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeFuzzDeviceFolder("concordance-view");
    std::filesystem::create_directories(host::sys::DeviceRoot() / "My Documents" / "Orvane");
    host::gdi::ResizeScreen(240, 320);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ConcordanceFuzz";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"ConcordanceFuzz", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    WinSetDrawWindow(window);
    InstallStyleSheetManager();
    g_ui = CUiServices::Create();
    g_versification = new Versification;
    if (!g_ui || !g_versification->IsLoaded())
        Fail("no drawing services or versification");
    g_range = new SearchRange;
    BuildModules();
    g_form = std::make_unique<CPALForm>(1900);
    g_view = std::make_unique<FuzzView>(g_form.get(), &g_ui);
    g_view->Update();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    const std::uint8_t flags = data[0];
    // The Lookup text as the form hands it over: at most 127 bytes with a NUL.
    char lookup[128] = {};
    std::memcpy(lookup, data + 1, std::min<std::size_t>(size - 1, sizeof lookup - 1));

    SearchContext context;
    context.concordance = g_words;
    context.strongsConcordance = g_numbers;
    context.range = g_range;
    context.versification = g_versification;
    context.bible = (flags & 4) ? nullptr : g_bible;
    SearchTermList terms;
    Counter counter;
    CConcordanceFormatter formatter(&context, &terms, &counter);
    formatter.SetDisplay({(flags & 1) != 0, (flags & 2) != 0, u8(2 + (flags >> 3 & 3)), u8(5 - (flags >> 3 & 3))});
    g_view->SetFormatter(&formatter);
    g_view->SetTextSize(flags >> 5 & 3);

    bool found = false;
    void* text = formatter.RunSearch(lookup, &found);
    formatter.Clear();
    // A record the view refuses stays the caller's; no record leaves the view empty.
    if (!g_view->SetText(text))
        MemBlockFree(text);
    // What the form's relayout and the scroll bar ask, then a page down and taps on the page.
    g_view->Update();
    g_view->IsScrollable();
    g_view->Draw();
    g_view->GetMax();
    g_view->ScrollBy(g_view->GetPageSize());
    for (std::uint32_t y = 20; y < 290; y += 23) {
        for (std::uint32_t x = 4; x < 230; x += 19) {
            u32 point = x | y << 16;
            LocationRecord::Free(formatter.LinkAt(g_view.get(), &point));
        }
    }
    // The match-count button lays the whole result out.
    g_view->LayoutAll();
    g_view->ScrollToEnd();
    g_view->Draw();
    g_view->SetText(nullptr);
    g_view->SetFormatter(nullptr);
    terms.Clear();
    return 0;
}
