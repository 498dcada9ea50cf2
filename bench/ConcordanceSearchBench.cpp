// The concordance search over a whole Bible beside SQLite's FTS5 on a table of the same
// verses, in one run: each query class timed in both in alternating rounds, medians and the
// ratio printed.
//   concordance_search_bench [--benchmark_repetitions=ROUNDS] [--bible=KJV|RVA] [--fts-file=FILE] ROOT VERSES.tsv
//                            [ROUNDS]
// ROOT is a device root holding the Bible and its concordances: the KJV of
// scripts/make-demo-content.sh, or the Reina-Valera of bench/build-growth-corpora.sh (whose
// index is past two-byte entry numbers, so its verse words take the coded form); VERSES.tsv
// the verse lines the Bible was built from; FILE, when given, gets a copy of the FTS5 table (for the sqlite3 program of
// bench/concordance-search-vs-sqlite3.sh). Targets: every class but the phrases within 0.75 of
// FTS5, the phrases no slower than FTS5, and the first phrase search of the process within 2
// times a later one.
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

constexpr std::size_t kQueryCount = 9;
constexpr std::size_t kRangeQuery = 8;

const Query kEnglishQueries[kQueryCount] = {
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

// The same classes in the Spanish of the Reina-Valera.
const Query kSpanishQueries[kQueryCount] = {
    {"rare word", "Melch\xEEsedec", "melch\xC3\xAEsedec", false},  // ours in the module's code page, FTS5's in UTF-8
    {"common word", "y", "y", false},
    {"AND of two common words", "la tierra", "la AND tierra", false},
    {"OR", "amor|odio", "amor OR odio", false},
    {"NOT", "amor !odio", "amor NOT odio", false},
    {"short-prefix wildcard", "am*", "am*", false},
    {"two-word phrase", "\"de la\"", "\"de la\"", true},
    {"three-word phrase", "\"y la tierra\"", "\"y la tierra\"", true},
    {"one-section range", "fe", "fe", false},
};

// A Bible of the bench: its modules' type codes and its queries.
struct BenchBible {
    const char* name;
    const char* bible;
    const char* words;
    const char* numbers;
    const Query* queries;
};
const BenchBible kBibles[] = {
    {"KJV", "KJVB", "KJVC", "KJVS", kEnglishQueries},
    {"RVA", "RVAB", "RVAC", "RVAS", kSpanishQueries},
};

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
    // The Bible and the table's copy are taken before the bench's own options are read,
    // which know no others.
    const BenchBible* chosen = &kBibles[0];
    std::string ftsFile;
    for (int i = 1; i < argc;) {
        if (std::strncmp(argv[i], "--bible=", 8) == 0) {
            chosen = nullptr;
            for (const BenchBible& bible : kBibles)
                if (std::strcmp(argv[i] + 8, bible.name) == 0)
                    chosen = &bible;
        } else if (std::strncmp(argv[i], "--fts-file=", 11) == 0) {
            ftsFile = argv[i] + 11;
        } else {
            ++i;
            continue;
        }
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
    }
    BenchOptions options;
    if (!InitializeBench(&argc, argv, &options))
        return 2;
    if (argc < 3 || !chosen) {
        std::fprintf(stderr, "usage: concordance_search_bench [--benchmark_repetitions=ROUNDS] [--bible=KJV|RVA] ROOT "
                             "VERSES.tsv [ROUNDS]\n");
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
    if (!versification.IsLoaded() || !open(bible, 0x56414461, chosen->bible) ||
        !open(words, 0x5A454C63, chosen->words)) {
        std::fprintf(stderr, "concordance_search_bench: no %s with its concordance under %s\n", chosen->name, argv[1]);
        return 2;
    }
    const bool hasNumbers = open(numbers, 0x5A454C63, chosen->numbers);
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
    if (!ftsFile.empty()) {
        sqlite3_stmt* copy = nullptr;
        sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &copy, nullptr);
        sqlite3_bind_text(copy, 1, ftsFile.c_str(), -1, SQLITE_TRANSIENT);
        const bool copied = sqlite3_step(copy) == SQLITE_DONE;
        sqlite3_finalize(copy);
        if (!copied) {
            std::fprintf(stderr, "concordance_search_bench: the FTS5 table cannot be copied to %s\n", ftsFile.c_str());
            return 2;
        }
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM verses WHERE verses MATCH ? AND rowid >= ? AND rowid < ? ORDER BY rowid",
                       -1, &statement, nullptr);
    const u16 ntStart = versification.VerseIndex(39, 0, 0), ntEnd = u16(ntStart + versification.VersesInSection(1));

    // "first us": our first round, which reads what the search keeps for the next ones.
    std::printf("%-26s %9s %9s %9s %9s %9s %7s\n", "query", "verses", "fts rows", "first us", "ours us", "fts5 us",
                "ratio");
    bool met = true;
    double firstPhrase = 0, laterPhrase = 0;
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        const Query& query = chosen->queries[q];
        const bool oneSection = q == kRangeQuery;
        context.range = oneSection ? &newTestament : &everything;
        std::vector<double> ours, theirs;
        u32 verses = 0;
        std::size_t rows = 0;
        auto searchOurs = [&] {
            const auto start = Clock::now();
            SearchTermList positive;
            VerseList found = nullptr;
            EvaluateSearchExpression(context, query.expression, &positive, &found);
            // The form checks phrases as it lays the verses out; all of them here.
            found = FilterVersesByPhrases(context, found, &positive);
            verses = VerseCount(found);
            MemBlockFree(found);
            ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        };
        auto searchTheirs = [&] {
            const auto start = Clock::now();
            rows = RunFts(statement, query.match, oneSection ? ntStart : 0, oneSection ? ntEnd : 0x10000);
            theirs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        };
        for (int r = 0; r < rounds; ++r) {
            if (r % 2 == 0) {
                searchOurs();
                searchTheirs();
            } else {
                searchTheirs();
                searchOurs();
            }
        }
        const double a = Median(ours), b = Median(theirs), ratio = a / b;
        met = met && ratio <= (query.phrase ? 1.0 : 0.75);
        if (query.phrase && firstPhrase == 0) {
            firstPhrase = ours.front();
            laterPhrase = a;
        }
        std::printf("%-26s %9u %9zu %9.1f %9.1f %9.1f %7.3f\n", query.name, verses, rows, ours.front(), a, b, ratio);
    }
    // The first phrase of the process reads what the search keeps: the verse words' records,
    // and the texts of any verses the concordance leaves to them.
    std::printf("first phrase search of the process %.1f us, later ones %.1f us: %.2f times (target <= 2)\n",
                firstPhrase, laterPhrase, firstPhrase / laterPhrase);
    met = met && firstPhrase <= 2 * laterPhrase;
    std::printf("targets %s\n", met ? "met" : "missed");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return 0;
}
