// The concordance search over the whole KJV beside SQLite's FTS5 on a table of the same
// verses, in one run: each query class timed in both, medians and the ratio printed.
//   concordance_search_bench [--benchmark_repetitions=ROUNDS] ROOT VERSES.tsv [ROUNDS]
// ROOT is a device root holding the KJV and its concordances (scripts/make-demo-content.sh);
// VERSES.tsv the verse lines the KJV was built from. Targets: every class but the phrases
// within 0.75 of FTS5, the phrases no slower than FTS5.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/StripMarkup.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "study/concordance/ConcordanceSearch.h"
#include "study/concordance/SearchRange.h"

namespace {

struct Query {
    const char* name;
    const char* expression;  // ours
    const char* match;       // FTS5's
    bool phrase;
};

const Query kQueries[] = {
    {"rare word", "Melchizedek", "melchizedek", false},
    {"common word", "and", "and", false},
    {"AND of two common words", "the earth", "the AND earth", false},
    {"OR", "love|hate", "love OR hate", false},
    {"NOT", "love !hate", "love NOT hate", false},
    {"short-prefix wildcard", "lo*", "lo*", false},
    {"two-word phrase", "\"of the\"", "\"of the\"", true},
    {"three-word phrase", "\"and the earth\"", "\"and the earth\"", true},
    {"one-section range", "faith", "faith", false},
};
constexpr std::size_t kRangeQuery = 8;

using Clock = std::chrono::steady_clock;

// The verse text without its markup, one row per verse; the rowid is the verse index.
bool FillFts(sqlite3* db, const std::string& tsvPath, const Versification& versification)
{
    std::ifstream tsv(tsvPath);
    if (!tsv || sqlite3_exec(db, "CREATE VIRTUAL TABLE verses USING fts5(text); BEGIN;", nullptr, nullptr, nullptr))
        return false;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO verses(rowid, text) VALUES (?, ?)", -1, &insert, nullptr);
    for (std::string line; std::getline(tsv, line);) {
        unsigned book = 0, chapter = 0, verse = 0;
        int skipped = 0;
        if (std::sscanf(line.c_str(), "%u\t%u\t%u\t%n", &book, &chapter, &verse, &skipped) != 3)
            continue;
        std::string text = line.substr(std::size_t(skipped));
        StripMarkup(text.data());
        text.resize(std::strlen(text.c_str()));
        sqlite3_bind_int(insert, 1, versification.VerseIndex(u16(book - 1), u16(chapter - 1), u16(verse - 1)));
        sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The rows FTS5 finds, kept in a vector as our search keeps its list.
std::size_t RunFts(sqlite3_stmt* statement, const char* match, int first, int end)
{
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, match, -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, first);
    sqlite3_bind_int(statement, 3, end);
    std::vector<int> rows;
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int(statement, 0));
    return rows.size();
}

}  // namespace

int main(int argc, char** argv)
{
    BenchOptions options;
    if (!InitializeBench(&argc, argv, &options))
        return 2;
    if (argc < 3) {
        std::fprintf(stderr, "usage: concordance_search_bench [--benchmark_repetitions=ROUNDS] ROOT VERSES.tsv [ROUNDS]\n");
        return 2;
    }
    const int asked = argc > 3 ? std::atoi(argv[3]) : options.repetitions;
    const int rounds = asked > 0 ? std::max(3, asked) : 31;
    host::sys::SetDeviceRoot(argv[1]);
    Versification versification;
    CBibleTextModule bible;
    CConcordanceModule words, numbers;
    auto open = [](auto& module, std::uint32_t creator, const char* type) {
        DatabaseIdentity identity{};
        identity.creator = creator;
        identity.type = std::uint32_t(type[0]) << 24 | std::uint32_t(type[1]) << 16 | std::uint32_t(type[2]) << 8 |
                        std::uint32_t(type[3]);
        return module.Open(&identity, 0, 0);
    };
    if (!versification.IsLoaded() || !open(bible, 0x56414461, "KJVB") || !open(words, 0x5A454C63, "KJVC")) {
        std::fprintf(stderr, "concordance_search_bench: no KJV with its concordance under %s\n", argv[1]);
        return 2;
    }
    const bool hasNumbers = open(numbers, 0x5A454C63, "KJVS");
    SearchRange everything, newTestament;
    for (u16 book = 0; book < kBookCount; ++book)
        newTestament.SetBook(book, versification.SectionOfBook(book) == 1);
    SearchContext context;
    context.concordance = &words;
    context.strongsConcordance = hasNumbers ? &numbers : nullptr;
    context.versification = &versification;
    context.bible = &bible;

    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !FillFts(db, argv[2], versification)) {
        std::fprintf(stderr, "concordance_search_bench: the FTS5 table cannot be made from %s\n", argv[2]);
        return 2;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM verses WHERE verses MATCH ? AND rowid >= ? AND rowid < ? ORDER BY rowid",
                       -1, &statement, nullptr);
    const u16 ntStart = versification.VerseIndex(39, 0, 0), ntEnd = u16(ntStart + versification.VersesInSection(1));

    std::printf("%-26s %9s %9s %9s %9s %7s\n", "query", "verses", "fts rows", "ours us", "fts5 us", "ratio");
    bool met = true;
    for (std::size_t q = 0; q < sizeof kQueries / sizeof *kQueries; ++q) {
        const Query& query = kQueries[q];
        const bool oneSection = q == kRangeQuery;
        context.range = oneSection ? &newTestament : &everything;
        std::vector<double> ours, theirs;
        u32 verses = 0;
        std::size_t rows = 0;
        for (int r = 0; r < rounds; ++r) {
            auto start = Clock::now();
            SearchTermList positive;
            VerseList found = nullptr;
            EvaluateSearchExpression(context, query.expression, &positive, &found);
            // The form checks phrases as it lays the verses out; all of them here.
            found = FilterVersesByPhrases(context, found, &positive);
            verses = VerseCount(found);
            MemBlockFree(found);
            ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            start = Clock::now();
            rows = RunFts(statement, query.match, oneSection ? ntStart : 0, oneSection ? ntEnd : 0x10000);
            theirs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        const double a = Median(ours), b = Median(theirs), ratio = a / b;
        met = met && ratio <= (query.phrase ? 1.0 : 0.75);
        std::printf("%-26s %9u %9zu %9.1f %9.1f %7.3f\n", query.name, verses, rows, a, b, ratio);
    }
    std::printf("targets %s\n", met ? "met" : "missed");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return 0;
}
