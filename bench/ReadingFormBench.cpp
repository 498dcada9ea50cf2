// From the command that shows the next chapter to the drawn frame of the reading form, on the
// 176-verse chapter (Psalm 119), in split view with the demo KJV above and the WEB with its
// companion below: the real program object, its navigation, the panes' texts built, laid out
// and drawn by the form's relayout. Once with no user data, once with 1000 notes and 1000
// highlights in the two Bibles' Psalms. The device comes from BIBLE_BENCH_DEMO_ROOT (a root as
// bench/build-demo-bibles.sh makes it).
#include <benchmark/benchmark.h>

#include "BenchFileCalls.h"
#include "BenchFlags.h"
#include "BenchMedian.h"
#include "BenchUserData.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/NotesDatabase.h"
#include "host/classlib/CWinThread.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/WinReg.h"
#include "host/win/WinUser.h"
#include "reader/app/ReaderApp.h"
#include "PAL/drawing/UiServices.h"
#include "reader/mainform/ReadingForm.h"

namespace {

constexpr u16 kPsalms = 18, kLongestChapter = 118;  // zero-based: Psalm 119

struct Module {
    const char* file;
    u32 type;
};
constexpr Module kModules[] = {{"KJV.pdb", 0x4B4A5642}, {"WEB.pdb", 0x57454242}, {"WEBX.pdb", 0x57454258}};

bool ListModules()
{
    DatabaseList list;
    if (!list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName))
        return false;
    for (const Module& module : kModules) {
        DatabaseListEntry entry{};
        entry.identity.creator = kReaderCreator;
        entry.identity.type = module.type;
        SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + module.file).c_str());
        std::FILE* file = std::fopen((host::sys::DeviceRoot() / "My Documents" / "Orvane" / module.file).c_str(), "rb");
        u8 header[36] = {};
        if (!file || std::fread(header, 1, sizeof header, file) != sizeof header) {
            if (file)
                std::fclose(file);
            return false;
        }
        std::fclose(file);
        entry.version = static_cast<u16>(header[34] << 8 | header[35]);
        if (!list.Write(0xFFFF, &entry))
            return false;
    }
    list.Close();
    return true;
}

void StoreSelection()
{
    u8 record[296] = {};
    SelectionRecord selection{};
    selection.bible = kModules[0].type;
    selection.secondBible = kModules[1].type;
    selection.secondBibleCompanion = kModules[2].type;
    std::memcpy(record + 4, &selection, sizeof selection);
    HKEY key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, u"Preferences", 0, REG_BINARY, record, sizeof record);
    RegCloseKey(key);
}

void PumpUntilIdle()
{
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE))
        if (!AfxGetThread()->PumpMessage())
            return;
}

struct Bench {
    std::filesystem::path root;
    std::unique_ptr<CReaderMainApp> app;
    CReadingForm* form = nullptr;
    u16 before = 0;   // the first verse of the chapter before
    u16 chapter = 0;  // the first verse of Psalm 119
    bool ready = false;
};

Bench& TheBench()
{
    static Bench bench;
    static bool tried = false;
    if (tried)
        return bench;
    tried = true;
    const char* demo = std::getenv("BIBLE_BENCH_DEMO_ROOT");
    if (!demo) {
        std::fprintf(stderr, "reading form bench: set BIBLE_BENCH_DEMO_ROOT to a root made by build-demo-bibles.sh\n");
        return bench;
    }
    bench.root = MakeBenchDeviceRoot("reading-bench");
    if (bench.root.empty())
        return bench;
    for (const Module& module : kModules)
        std::filesystem::copy_file(std::filesystem::path(demo) / "My Documents" / "Orvane" / module.file,
                                   bench.root / "My Documents" / "Orvane" / module.file);
    host::sys::testing::ReloadRegistry();
    if (!ListModules()) {
        std::fprintf(stderr, "reading form bench: the demo modules are not in %s\n", demo);
        return bench;
    }
    StoreSelection();
    bench.app = std::make_unique<CReaderMainApp>();
    AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(u""), SW_SHOWNORMAL);
    bench.app->InitInstance();
    PumpUntilIdle();
    bench.form = dynamic_cast<CReadingForm*>(bench.app->FindOpenForm(kReadingFormID));
    if (!bench.form || !bench.app->GetSecondBible()->IsCompanionOpen()) {
        std::fprintf(stderr, "reading form bench: the reader did not open both Bibles in its form\n");
        return bench;
    }
    bench.app->Prefs().singlePane = 0;
    const Versification* v = bench.app->GetVersification();
    bench.before = v->VerseIndex(kPsalms, kLongestChapter - 1, 0);
    bench.chapter = v->VerseIndex(kPsalms, kLongestChapter, 0);
    bench.ready = true;
    return bench;
}

// 1000 notes and 1000 highlights, half of them in the chapter, the rest over the Psalms. The
// notes are written as a notes form writes them, the database opened for the form and closed
// after it: the reader then finds them as it finds any notes.
void AddMarks(Bench& bench)
{
    static bool added = false;
    if (added)
        return;
    added = true;
    OpenNotesDatabase();
    CReferencesDatabase* marks = bench.app->GetReferencesDatabase();
    CategoryHeader header = DefaultCategoryHeader();
    header.backgroundColour = 0xFFFF80;
    marks->AddCategory("Highlights", &header);
    const u16 category = static_cast<u16>(marks->GetCategoryCount() - 1);
    AddBenchNotesAndHighlights(*marks, category, bench.chapter, bench.app->GetVersification()->VerseIndex(kPsalms, 0, 0));
    CloseNotesDatabase();
    bench.app->Prefs().display.markUserNotes = 1;
    bench.app->NotifyMarksChanged();
}

// The marks shown or not: the note marks' preference and the highlight category's switch.
void ShowMarks(Bench& bench, bool shown)
{
    CReferencesDatabase* marks = bench.app->GetReferencesDatabase();
    const u16 category = static_cast<u16>(marks->GetCategoryCount() - 1);
    CategoryHeader header = marks->GetCategory(category)->GetHeader();
    header.highlighting = shown ? 1 : 0;
    marks->SetCategoryHeader(category, &header, true);
    bench.app->Prefs().display.markUserNotes = shown ? 1 : 0;
    bench.app->NotifyMarksChanged();
    PumpUntilIdle();
}

// One next-chapter command to its drawn frame, in ms.
double TimedChapterTurn(Bench& bench)
{
    bench.app->GoToChapterOf(bench.before);
    PumpUntilIdle();
    const auto start = std::chrono::steady_clock::now();
    bench.app->GoToChapterOf(bench.chapter);
    PumpUntilIdle();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The chapter turn with the 1000 marks shown and without them, in alternating rounds (the
// median of each), with the calls a turn makes of the notes file and of its folders.
void ReportMarkedTurns()
{
    Bench& bench = TheBench();
    if (!bench.ready)
        return;
    AddMarks(bench);
    constexpr int kRounds = 15, kTurnsPerRound = 20;
    std::vector<double> plain, marked;
    for (int round = 0; round < kRounds; ++round) {
        for (bool shown : {false, true}) {
            ShowMarks(bench, shown);
            double ms = 0;
            for (int turn = 0; turn < kTurnsPerRound; ++turn)
                ms += TimedChapterTurn(bench);
            (shown ? marked : plain).push_back(ms / kTurnsPerRound);
        }
    }
    // Two turns (to the chapter before and back), counted as a trace of the system's calls
    // would count them.
    bench_files::CountCallsReaching({"BibleNotesDB.pdb", "Orvane", "My Documents"});
    TimedChapterTurn(bench);
    const std::vector<bench_files::CallCounts> calls = bench_files::CountedCalls();
    bench_files::CountCallsReaching({});
    const double plainMs = Median(plain), markedMs = Median(marked);
    std::printf("next chapter to drawn frame: %.3f ms plain, %.3f ms with 1000 notes and highlights shown "
                "(target <= 2 ms); marked / plain = %.2f (target <= 1.2)\n",
                plainMs, markedMs, markedMs / plainMs);
    std::printf("in two chapter turns: %zu status calls and %zu opens of the notes file, %zu status calls and "
                "%zu opens of its folders (target: one status call of the file a turn, nothing of its folders)\n",
                calls[0].stats, calls[0].opens, calls[1].stats + calls[2].stats, calls[1].opens + calls[2].opens);
}

void NextChapterToFrame(benchmark::State& state, bool marked)
{
    Bench& bench = TheBench();
    if (!bench.ready) {
        state.SkipWithError("no demo device");
        return;
    }
    if (marked)
        AddMarks(bench);
    for (auto _ : state) {
        state.PauseTiming();
        bench.app->GoToChapterOf(bench.before);
        PumpUntilIdle();
        state.ResumeTiming();
        bench.app->GoToChapterOf(bench.chapter);
        PumpUntilIdle();
    }
    state.counters["verses1"] = bench.form->VerseFormatter1().VerseMap().Count();
    state.counters["verses2"] = bench.form->VerseFormatter2().VerseMap().Count();
    state.counters["lines1"] = bench.form->Pane1().GetLineCount();
    state.counters["noteMarks"] = bench.form->VerseFormatter1().NoteMarks().Count();
}

void BM_NextChapterToDrawnFrame(benchmark::State& state) { NextChapterToFrame(state, false); }
void BM_NextChapterWithThousandNotesAndHighlights(benchmark::State& state) { NextChapterToFrame(state, true); }

// One step of auto scroll on Psalm 119 in reading mode: the line scrolled with the smooth
// effect (every pixel step run at once, no pacing), the text trimmed, the ribbon moved and
// the labels redrawn. `ofShortestInterval` is its time as a share of the pacer's shortest
// interval, 50 ms.
void BM_AutoScrollReadingStep(benchmark::State& state)
{
    Bench& bench = TheBench();
    if (!bench.ready) {
        state.SkipWithError("no demo device");
        return;
    }
    bench.app->GoToChapterOf(bench.chapter);
    PumpUntilIdle();
    if (!bench.app->GoToRibbon(0)) {
        state.SkipWithError("no reading ribbon");
        return;
    }
    PumpUntilIdle();
    CReadingForm& form = *bench.form;
    form.StartReadingMode();
    CUiServices* ui = form.UiServices();
    u32 pixelSteps = 0;
    ui->SetScrollStepCallback(&pixelSteps, [](void* count) {
        ++*static_cast<u32*>(count);
        return true;
    });
    form.Pane1().SetScrollEffect(1);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.Pane1().ScrollBy(1);
        form.ReadingStep(1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    form.Pane1().SetScrollEffect(0);
    ui->SetScrollStepCallback(&form, &CReadingForm::OnScrollStep);
    form.StopReadingMode();
    PumpUntilIdle();
    state.counters["pixelStepsPerLine"] = benchmark::Counter(pixelSteps, benchmark::Counter::kAvgIterations);
    state.counters["ofShortestInterval"] = seconds / static_cast<double>(state.iterations()) / 0.050;
}

BENCHMARK(BM_NextChapterToDrawnFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScrollReadingStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextChapterWithThousandNotesAndHighlights)->Unit(benchmark::kMillisecond);

void TearDown()
{
    Bench& bench = TheBench();
    if (bench.app) {
        bench.app->ExitInstance();
        AfxWinTerm();
        bench.app.reset();
    }
    CNotesDatabase::Instance().Close();
    if (!bench.root.empty())
        std::filesystem::remove_all(bench.root);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        ReportMarkedTurns();
        TearDown();
    });
}
