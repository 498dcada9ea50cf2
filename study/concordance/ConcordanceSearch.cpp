// Looking terms up in the concordances and combining their verse lists.
#include "content/references/BookTableView.h"
#include "study/concordance/ConcordanceSearch.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/references/Versification.h"
#include "study/concordance/PhraseMatcher.h"
#include "study/concordance/SearchExpression.h"
#include "study/concordance/SearchRange.h"

namespace {

bool IsModuleOpen(CConcordanceModule* module)
{
    return module && module->Words().Header() && module->Books().Header();
}

// The word's list in one module; a list no Bible can have is refused as malformed.
VerseList LookUpInModule(SearchContext& context, CConcordanceModule* module, const char* word)
{
    if (!IsModuleOpen(module))
        return nullptr;
    // The key is normalized by this module's own key type, so the same word may be looked up under
    // different keys in the two concordances.
    const u16 keyType = module->Words().KeyType();
    char* key = NormalizeKey(keyType, word, keyType);
    if (!key)
        return nullptr;
    std::uint32_t entry = 0;
    VerseList list = nullptr;
    if (*key && module->Words().Find(key, &entry)) {
        const TextAddress address = module->Addresses().EntryAddress(entry);
        if (address.record != 0 || address.offset != 0)
            list = module->Books().DecodeVerseList(address);
    }
    MemBlockFree(key);
    // Must come before the list is capped or counted, as both work on its contents.
    if (!IsWellFormedVerseList(list)) {
        MemBlockFree(list);
        return nullptr;
    }
    if (CapVerseList(&list))
        context.cut = true;
    // Gives an empty list back as null, so that callers have a single sign for nothing found.
    if (list && VerseCount(list) == 0) {
        MemBlockFree(list);
        list = nullptr;
    }
    return list;
}

// Whether the lists, met one after another in their order, still share a verse; no lists
// share everything.
bool ShareAVerse(const std::vector<VerseList>& lists)
{
    if (lists.empty())
        return true;
    // Works on a copy, because the lists are still needed for the real intersection. They must be
    // ascending for the set step.
    std::vector<VerseIndex> common(lists[0], lists[0] + VerseCount(lists[0]));
    for (std::size_t i = 1; i < lists.size() && !common.empty(); ++i) {
        std::vector<VerseIndex> kept;
        std::set_intersection(common.begin(), common.end(), lists[i], lists[i] + VerseCount(lists[i]),
                              std::back_inserter(kept));
        common.swap(kept);
    }
    return !common.empty();
}

}  // namespace

// Unites what both concordances hold for the word. The caller owns the list returned, and null
// means neither had it.
VerseList LookUpWordVerses(SearchContext& context, const char* word)
{
    VerseList first = LookUpInModule(context, context.concordance, word);
    VerseList second = LookUpInModule(context, context.strongsConcordance, word);
    if (!first)
        return second;
    if (second && UniteVerseLists(&first, second))
        context.cut = true;
    MemBlockFree(second);
    return first;
}

VerseList FindVersesWithAnyForm(SearchContext& context, const char* forms)
{
    // The forms' lists are united at once: a wildcard may have a thousand forms.
    GrowArray<VerseIndex*> lists(16);
    // The forms stand one behind another, each with its NUL, and an empty one ends them. The step
    // uses the form's full length even where the buffer holds less.
    for (const char* form = forms; *form; form += std::strlen(form) + 1) {
        // Zeroed and one byte longer than the copy, so a form of kMaxFormLength bytes or more
        // still ends in NUL.
        char buffer[kMaxFormLength + 1] = {};
        std::strncpy(buffer, form, kMaxFormLength);
        VerseList list = LookUpWordVerses(context, buffer);
        if (list && !lists.Append(list))
            MemBlockFree(list);
    }
    VerseList result = nullptr;
    // A single list is handed on as it is. Several are merged into a new one and then freed.
    if (lists.Count() == 1) {
        result = lists[0];
    } else if (lists.Count() > 1) {
        result = UniteManyVerseLists(lists.Items(), lists.Count(), &context.cut);
        for (VerseIndex* list : lists)
            MemBlockFree(list);
    }
    return result;
}

VerseList FindVersesWithAllTerms(SearchContext& context, const SearchTermList* terms)
{
    if (terms->count <= 0)
        return nullptr;
    // Every term's list first, then the shortest met with the others from the next shortest
    // on: each walk is as short as the lists allow, and a long list is mostly stepped over.
    // A list cut at the cap is told as a walk term by term meets it: only while the terms
    // before it still share a verse.
    const bool cutBefore = context.cut;
    bool cut = false;
    std::vector<VerseList> lists;
    bool complete = true;
    for (i32 t = 0; t < terms->count && complete; ++t) {
        // Cleared for each term, so that the flag tells of this term's lists alone. The caller's
        // value is put back after the loop.
        context.cut = false;
        VerseList list = FindVersesWithAnyForm(context, terms->terms[t].forms);
        // Asked before this term's list is added, so only the earlier terms are compared.
        if (context.cut && ShareAVerse(lists))
            cut = true;
        if (list)
            lists.push_back(list);
        // One term without verses settles the answer, so the remaining terms are not looked up.
        complete = list != nullptr;
    }
    context.cut = cutBefore || cut;
    if (!complete) {
        for (VerseList found : lists)
            MemBlockFree(found);
        return nullptr;
    }
    std::stable_sort(lists.begin(), lists.end(),
                     [](const VerseIndex* a, const VerseIndex* b) { return VerseCount(a) < VerseCount(b); });
    VerseList result = lists[0];
    // The first list becomes the result. Each of the others is freed here, even once the result
    // has run empty.
    for (std::size_t i = 1; i < lists.size(); ++i) {
        if (result)
            IntersectVerseLists(&result, lists[i]);
        MemBlockFree(lists[i]);
    }
    return result;
}

void FilterVersesBySearchRange(const SearchContext& context, VerseList* list)
{
    if (!context.range)
        return;
    FilterVerseList(list, [&](VerseIndex verse) { return context.range->ContainsVerse(*context.versification, verse); });
}

// Builds a matcher for this one verse, as the formatter checks verses singly.
// FilterVersesByPhrases shares one over a whole list.
bool VerseMatchesPhrases(const SearchContext& context, VerseIndex verse, const SearchTermList* terms)
{
    return PhraseMatcher(context, terms).Matches(verse);
}

VerseList FilterVersesByPhrases(const SearchContext& context, VerseList list, const SearchTermList* terms)
{
    // Without the Bible's text no phrase can be checked, so the list passes through unchanged.
    if (!list || !terms->hasPhrase || !context.bible)
        return list;
    PhraseMatcher matcher(context, terms);
    FilterVerseList(&list, [&](VerseIndex verse) { return matcher.Matches(verse); });
    return list;
}

BookTable ResultBookTable(const SearchContext& context)
{
    // The word concordance's table wins over the Strong's one when both are open.
    for (CConcordanceModule* module : {context.concordance, context.strongsConcordance}) {
        if (IsModuleOpen(module))
            return BookTable(module->Books().Header()->bookTable);
    }
    return BookTable();
}

// Reorders in place, moving each book's run of verses to the front in turn. Without a book table
// the list keeps its ascending order.
void OrderVersesByBookList(const SearchContext& context, VerseList list)
{
    BookTable bookTable = ResultBookTable(context);
    const u32 n = VerseCount(list);
    if (!bookTable || n == 0)
        return;
    const Versification& versification = *context.versification;
    VerseIndex* front = list;
    VerseIndex* end = list + n;
    u16 books[kBookCount];
    const u16 bookCount = versification.BooksInDisplayOrder(bookTable, books);
    // Behind the front the list stays ascending, so each book's run is found by bisection.
    for (u16 i = 0; i < bookCount && front < end; ++i) {
        const u16 book = books[i];
        const u16 chapters = versification.ChaptersInBook(book);
        // A book without chapters has no last verse, and the subtraction below would wrap.
        if (chapters == 0)
            continue;
        const VerseIndex first = versification.VerseIndex(book, 0, 0);
        const u16 lastChapter = u16(chapters - 1);
        const VerseIndex last =
            versification.VerseIndex(book, lastChapter, u16(versification.VersesInChapter(book, lastChapter) - 1));
        VerseIndex* runStart = std::lower_bound(front, end, first);
        VerseIndex* runEnd = std::upper_bound(runStart, end, last);
        if (runStart == runEnd)
            continue;
        // Rotating keeps the order within both parts. If the first book spans 500 to 599, the list
        // 10, 20, 500, 510 becomes 500, 510, 10, 20, and the search goes on from 10.
        std::rotate(front, runStart, runEnd);
        front += runEnd - runStart;
    }
}

// False means the expression could not be used; true with a null result means nothing was found.
// Phrases of the positive terms are not checked here, so the result may still hold verses that
// fail them.
bool EvaluateSearchExpression(SearchContext& context, const char* expression, SearchTermList* positive,
                              VerseList* result)
{
    *result = nullptr;
    SearchTermList negative;
    CWordIndexSection* index = IsModuleOpen(context.concordance) ? &context.concordance->Words() : nullptr;
    if (!ParseSearchExpression(expression, positive, &negative, context.bible, index))
        return false;
    if (positive->count <= 0)
        return true;
    VerseList found = FindVersesWithAllTerms(context, positive);
    FilterVersesBySearchRange(context, &found);
    if (found && negative.count > 0) {
        VerseList excluded = FindVersesWithAllTerms(context, &negative);
        // Holding a phrase's words is not enough to exclude a verse, so the phrase itself is
        // checked. Intersecting with the found verses first spares the check for verses that are
        // not in the result anyway.
        if (excluded && negative.hasPhrase && context.bible) {
            IntersectVerseLists(&excluded, found);
            excluded = FilterVersesByPhrases(context, excluded, &negative);
        }
        SubtractVerseList(&found, excluded);
        MemBlockFree(excluded);
    }
    // Comes last, since the range, intersection and subtraction steps above work on lists in verse
    // order, which this one gives up.
    OrderVersesByBookList(context, found);
    // With no text to check phrases against, the flag is cleared, and RunSearch then reports its
    // count as final at once.
    if (!context.bible)
        positive->hasPhrase = 0;
    *result = found;
    return true;
}
