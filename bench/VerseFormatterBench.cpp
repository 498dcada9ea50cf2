// The 176-verse chapter (Psalm 119) expanded end to end by the verse formatter: the passage
// built, every verse read, decompressed and expanded, laid out in a text view and its first
// screen drawn; with no notes, and with 1000 notes and 1000 highlights drawn by the highlight
// decorator; and, beside them, the formatter alone and the first screen as the view expands
// it lazily. The Bible comes from BIBLE_BENCH_MODULE (the demo KJV, or bench/build-kjv-module.sh).
#include <benchmark/benchmark.h>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "BenchUserData.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/formatters/HighlightDecorator.h"
#include "content/formatters/VerseFormatter.h"
#include "content/references/LocationRecord.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "content/styles/StyleSheetInstall.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/gdi/Surface.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "tests/support/FakeFormatterHost.h"

namespace {

constexpr u16 kPsalms = 18, kLongestChapter = 118;  // zero-based: Psalm 119

class Hosts : public FakeFormatterHost, public CSourceHost {
public:
    using FakeFormatterHost::GetUiServices;
    CUiServices* GetUiServices() override { return ui; }
    // A Bible needs no catalogue to open (only companions are told apart by it).
    const BookInfoTables* GetCatalogue() const override { return nullptr; }
    DatabaseList* GetDatabaseList() override { return nullptr; }
    OpenDatabaseCache* GetOpenDatabases() override { return &cache; }
    ProductMode GetProductMode() const override { return kProductReader; }

    OpenDatabaseCache cache;
};

// A text view on a free rectangle of the whole screen.
class BenchView : public CTextView {
public:
    BenchView(CPALForm* form, CUiServices** ui) : CTextView(form, 7, 0, 10), m_region(form, 0, 0, 240, 320)
    {
        m_ppUiServices = ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};

struct Bench {
    std::filesystem::path root;
    Hosts hosts;
    BibleSource source;
    CVerseFormatter formatter;
    std::unique_ptr<CPALForm> form;
    std::unique_ptr<BenchView> view;
    CReferencesDatabase marks;
    CHighlightDecorator highlights;
    u16 firstVerse = 0;
    bool ready = false;
};

Bench& TheBench()
{
    static Bench bench;
    static bool tried = false;
    if (tried)
        return bench;
    tried = true;
    const char* module = std::getenv("BIBLE_BENCH_MODULE");
    if (!module) {
        std::fprintf(stderr, "verse formatter bench: set BIBLE_BENCH_MODULE to a Bible module of type KJVB\n");
        return bench;
    }
    bench.root = MakeBenchDeviceRoot("verse-bench");
    if (bench.root.empty())
        return bench;
    std::filesystem::copy_file(module, bench.root / "My Documents" / "Orvane" / "KJV.pdb");

    host::gdi::ResizeScreen(240, 320);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"VerseBench";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"VerseBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    WinSetDrawWindow(window);
    InstallStyleSheetManager();
    bench.hosts.ui = CUiServices::Create();
    if (!bench.hosts.ui)
        return bench;
    g_pFormatterHost = &bench.hosts;
    g_pSourceHost = &bench.hosts;
    bench.hosts.mainBible = &bench.source;
    DatabaseListEntry entry{};
    entry.identity.type = 0x4B4A5642;  // KJVB
    entry.identity.creator = kReaderCreator;
    SetIdentityPath(&entry.identity, "\\My Documents\\Orvane\\KJV.pdb");
    entry.styleVariant = 1;
    if (!bench.source.OpenText(&entry)) {
        std::fprintf(stderr, "verse formatter bench: %s does not open as the KJV\n", module);
        return bench;
    }
    bench.formatter.SetSource(&bench.source);
    bench.form = std::make_unique<CPALForm>(1000);
    bench.view = std::make_unique<BenchView>(bench.form.get(), &bench.hosts.ui);
    bench.view->Update();
    bench.view->SetFormatter(&bench.formatter);
    bench.firstVerse = bench.hosts.versification.VerseIndex(kPsalms, kLongestChapter, 0);
    bench.highlights.SetFormatter(&bench.formatter);
    bench.ready = true;
    return bench;
}

// 1000 notes and 1000 highlights, most of them in the chapter, the rest over the Psalms.
void AddMarks(Bench& bench)
{
    static bool added = false;
    if (added)
        return;
    added = true;
    CNotesDatabase::Instance().Open(kReaderCreator, kNotesDbType, kNotesDbName);
    bench.marks.Open(kReferencesDbType, kReaderCreator, kReferencesDbName);
    CategoryHeader header = DefaultCategoryHeader();
    bench.marks.AddCategory("General", &header);
    header.backgroundColour = 0xFFFF80;
    bench.marks.AddCategory("Highlights", &header);
    AddBenchNotesAndHighlights(bench.marks, 1, bench.firstVerse, bench.hosts.versification.VerseIndex(kPsalms, 0, 0));
    bench.hosts.referencesDb = &bench.marks;
    bench.hosts.prefs.markUserNotes = 1;
    bench.view->AddListener(&bench.highlights);
}

// endToEnd: every verse expanded and laid out before the first screen is drawn; else the view
// expands and lays out only what its first screen needs.
void ExpandChapter(benchmark::State& state, bool marked, bool endToEnd = true)
{
    Bench& bench = TheBench();
    if (!bench.ready) {
        state.SkipWithError("no Bible module");
        return;
    }
    if (marked)
        AddMarks(bench);
    u32 lines = 0;
    for (auto _ : state) {
        bench.formatter.ClearRecords();
        bench.highlights.ClearCache();
        bench.view->SetText(bench.formatter.BuildChapterText(bench.firstVerse));
        if (endToEnd)
            bench.view->LayoutAll();
        bench.view->Draw();
        lines = bench.view->GetLineCount();
    }
    state.counters["verses"] = bench.formatter.VerseMap().Count();
    state.counters["lines"] = lines;
    state.counters["noteMarks"] = bench.formatter.NoteMarks().Count();
}

// The formatter alone: every verse tag of the chapter expanded, as the view asks for them.
void BM_ChapterVersesExpanded(benchmark::State& state)
{
    Bench& bench = TheBench();
    if (!bench.ready) {
        state.SkipWithError("no Bible module");
        return;
    }
    u32 bytes = 0;
    for (auto _ : state) {
        bench.formatter.ClearRecords();
        bytes = 0;
        for (u16 i = 0; i < 176; ++i) {
            const u16 verse = static_cast<u16>(bench.firstVerse + i);
            const u8 tag[4] = {'V', static_cast<u8>(verse), static_cast<u8>(verse >> 8), 0};
            u16 consumed = 0, estimate = 0;
            void* block = bench.formatter.ExpandTag(tag, &consumed, &estimate, static_cast<u16>(bytes));
            bytes += MemBlockSize(block);
            MemBlockFree(block);
        }
    }
    state.counters["bytes"] = bytes;
}

void BM_ChapterExpandedLaidOutDrawn(benchmark::State& state) { ExpandChapter(state, false); }
void BM_ChapterWithThousandNotesAndHighlights(benchmark::State& state) { ExpandChapter(state, true); }
// As the reader shows a chapter outside the notes forms: the notes database is not held
// open, so that every verse's note query opens and closes it.
void BM_ChapterWithThousandNotesClosed(benchmark::State& state)
{
    if (Bench& bench = TheBench(); bench.ready) {
        AddMarks(bench);
        CNotesDatabase::Instance().Close();
    }
    ExpandChapter(state, true);
}
void BM_ChapterFirstScreenOnly(benchmark::State& state) { ExpandChapter(state, false, false); }

BENCHMARK(BM_ChapterVersesExpanded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterExpandedLaidOutDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterFirstScreenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterWithThousandNotesAndHighlights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterWithThousandNotesClosed)->Unit(benchmark::kMillisecond);

// The marks shown or not: the highlights drawn by their decorator, the note marks by the
// formatter.
void ShowMarks(Bench& bench, bool shown)
{
    bench.hosts.referencesDb = shown ? &bench.marks : nullptr;
    bench.hosts.prefs.markUserNotes = shown ? 1 : 0;
    bench.view->RemoveListener(&bench.highlights);
    if (shown)
        bench.view->AddListener(&bench.highlights);
}

// The whole chapter (every verse expanded and laid out, the first screen drawn) with the 1000
// marks shown and without them, in alternating rounds (the median of each), the notes
// database held open as the reading form holds it.
void ReportMarkedChapter()
{
    Bench& bench = TheBench();
    if (!bench.ready)
        return;
    AddMarks(bench);
    if (!CNotesDatabase::Instance().IsOpen())
        CNotesDatabase::Instance().Open(kReaderCreator, kNotesDbType, kNotesDbName);
    constexpr int kRounds = 15, kChaptersPerRound = 4;
    std::vector<double> plain, marked;
    for (int round = 0; round < kRounds; ++round) {
        for (bool shown : {round % 2 == 0, round % 2 != 0}) {
            ShowMarks(bench, shown);
            const double seconds = SecondsOf([&] {
                for (int i = 0; i < kChaptersPerRound; ++i) {
                    bench.formatter.ClearRecords();
                    bench.highlights.ClearCache();
                    bench.view->SetText(bench.formatter.BuildChapterText(bench.firstVerse));
                    bench.view->LayoutAll();
                    bench.view->Draw();
                }
            });
            (shown ? marked : plain).push_back(seconds * 1000 / kChaptersPerRound);
        }
    }
    ShowMarks(bench, true);
    const double plainMs = Median(plain), markedMs = Median(marked);
    std::printf("whole chapter expanded, laid out and drawn: %.3f ms plain, %.3f ms with 1000 notes and highlights "
                "shown; marked / plain = %.2f (target <= 1.2)\n",
                plainMs, markedMs, markedMs / plainMs);
}

// Closes what the benchmarks opened while the program's objects still stand, and removes the
// device root.
void TearDown()
{
    Bench& bench = TheBench();
    if (bench.view)
        bench.view->RemoveListener(&bench.highlights);
    bench.view.reset();
    bench.form.reset();
    bench.hosts.referencesDb = nullptr;
    bench.marks.Close();
    CNotesDatabase::Instance().Close();
    bench.source.Close(true);
    bench.formatter.FreeStyleCache();
    g_pFormatterHost = nullptr;
    g_pSourceHost = nullptr;
    delete bench.hosts.ui;
    bench.hosts.ui = nullptr;
    if (!bench.root.empty())
        std::filesystem::remove_all(bench.root);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        ReportMarkedChapter();
        TearDown();
    });
}
