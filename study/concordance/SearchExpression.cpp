// Parsing a search expression into terms and expanding the terms into forms.
#include "study/concordance/SearchExpression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/WordIndexSection.h"

namespace {

bool IsOperatorChar(char c) { return c == '*' || c == '?' || c == '+' || c == '|'; }

// One of the two lists the parse fills: its own copy of the expression, with the terms of the
// other polarity blanked out.
struct ParseList {
    // Keeps the expression's byte offsets, so a term that starts at byte i of the expression
    // starts at text + i here too.
    char* text = nullptr;
    SearchTerm* terms = nullptr;
    // Starts at the number of terms in the whole expression and drops by one for each term the
    // other list takes, so it ends as this list's own number.
    i32 count = 0;
    i32 next = 0;
    u32 phrases = 0;

    // Frees whatever was not handed on; a term array that was passed to a SearchTermList must be
    // nulled here first.
    ~ParseList()
    {
        MemBlockFree(text);
        MemBlockFree(terms);
    }
};

// The length of a key number in brackets ("(2)" of "lord(2)") at the text's start, 0 for none.
u32 KeyNumberLength(const char* text)
{
    // Needs at least one digit and the closing bracket: "(2)" gives 3, while "()" and "(2" give 0.
    if (text[0] != '(')
        return 0;
    u32 n = 1;
    while (std::isdigit(static_cast<unsigned char>(text[n])))
        ++n;
    return n > 1 && text[n] == ')' ? n + 1 : 0;
}

// Which bytes of the expression belong to terms: the term characters, and a key number in
// brackets right behind a term's characters, so that a spelling the index keeps apart under
// a numbered key can be asked for.
std::vector<bool> TermBytes(const char* expression, u32 length, CBibleTextModule* bible)
{
    // The extra entry stands for the terminator and stays false, which is what stops the parser's
    // unbounded walk along a term.
    std::vector<bool> inTerm(length + 1, false);
    for (u32 i = 0; i < length; ++i) {
        if (IsSearchTermChar(expression[i], bible)) {
            inTerm[i] = true;
        } else if (const u32 n = i > 0 && IsSearchTermChar(expression[i - 1], bible) ? KeyNumberLength(expression + i) : 0) {
            // In "lord(2)" the bracket at byte 4 gives n = 3, so bytes 4 to 6 join the term and i
            // moves on to byte 7.
            std::fill(inTerm.begin() + i, inTerm.begin() + i + n, true);
            i += n - 1;
        }
    }
    return inTerm;
}

}  // namespace

// The length of a form without its trailing key number. For "lord(2)", open stops at 5, just past
// the bracket, and the 3 bytes from there reach the end, giving 4. A form that is nothing but
// "(2)" keeps its full length, since no word would be left.
u32 FormWordLength(const char* form)
{
    const u32 length = u32(std::strlen(form));
    u32 open = length;
    while (open > 0 && form[open - 1] != '(')
        --open;
    return open > 1 && KeyNumberLength(form + open - 1) == length - open + 1 ? open - 1 : length;
}

bool IsSearchTermChar(char c, CBibleTextModule* bible)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0)
        return false;
    // Letters, digits and operators count even where the Bible's own table leaves them out.
    return std::isalnum(byte) || IsOperatorChar(c) || (bible && bible->Text().IsPresent() && bible->Text().IsWordChar(byte));
}

bool IsWordChar(char c, CBibleTextModule* bible)
{
    // Once a Bible with text is there, its table alone decides; isalnum serves only without one.
    const auto byte = static_cast<unsigned char>(c);
    if (bible && bible->Text().IsPresent())
        return byte != 0 && bible->Text().IsWordChar(byte);
    return std::isalnum(byte) != 0;
}

WordCharTable MakeWordCharTable(CBibleTextModule* bible)
{
    // Entry 0 stays false, so a scan over word characters ends at a string's terminator.
    WordCharTable table{};
    for (int b = 1; b < 256; ++b)
        table[std::size_t(b)] = IsWordChar(char(b), bible);
    return table;
}

// Takes the first form in list order that matches, not the longest, and sets matched only on
// success. The list must end with an empty form.
bool WordStartsWithAny(const WordCharTable& wordChars, const char* forms, const char* text, u32* matched)
{
    const std::array<char, 256>& fold = WordFoldTable();
    for (const char* form = forms; *form; form += std::strlen(form) + 1) {
        const u32 word = FormWordLength(form);
        u32 n = 0;
        while (n < word && text[n] && fold[u8(form[n])] == fold[u8(text[n])])
            ++n;
        // The form must end where the text's word ends: "lord" against "lords" stops at n = 4, but
        // the "s" is a word character, so it fails.
        if (n == word && !wordChars[u8(text[n])]) {
            if (matched)
                *matched = n;
            return true;
        }
    }
    return false;
}

// Turns "lord|god" into two strings in one block of unchanged length, which the caller frees. The
// empty form that closes the list is added by ExpandSearchTerms.
char* SplitAlternatives(const char* term)
{
    char* copy = CopyStringBlock(term);
    if (!copy)
        return nullptr;
    for (char* c = copy; *c; ++c)
        if (*c == '|')
            *c = 0;
    return copy;
}

// Moves the term array from in to out and points each term at its list of forms in one new text
// block. If memory runs out, out stays cleared and in keeps its terms.
bool ExpandSearchTerms(SearchTermList* in, SearchTermList* out, CWordIndexSection* index)
{
    out->Clear();
    const i32 count = in->count;
    // Each term's form list (a MemBlock) or null for its own text alone.
    char** lists = count > 0 ? static_cast<char**>(MemBlockNew(u32(count) * sizeof(char*))) : nullptr;
    if (count > 0 && !lists)
        return true;
    u32 size = 0;
    for (i32 t = 0; t < count; ++t) {
        const char* term = in->terms[t].forms;
        char* list = nullptr;
        // Wildcards are tested before alternatives, so a term with both goes to the index whole.
        // Without an open index, a wildcard term keeps its own text as its single form.
        if (std::strpbrk(term, "*?+")) {
            if (index && index->Header())
                list = index->ExpandWildcard(term);
        } else if (std::strchr(term, '|')) {
            list = SplitAlternatives(term);
        }
        lists[t] = list;
        // Must agree with the copying below: a list needs one byte more for the closing empty
        // form, a plain term two. "lord" takes 6: four letters, its terminator and the empty form.
        size += list ? MemBlockSize(list) + 1 : u32(std::strlen(term)) + 2;
    }
    char* text = static_cast<char*>(MemBlockNew(size ? size : 1));
    if (text) {
        char* at = text;
        for (i32 t = 0; t < count; ++t) {
            SearchTerm& term = in->terms[t];
            const u32 n = lists[t] ? MemBlockSize(lists[t]) : u32(std::strlen(term.forms)) + 1;
            std::memcpy(at, lists[t] ? lists[t] : term.forms, n);
            at[n] = 0;
            // Done after the copy, which still reads the old forms; from here the term no longer
            // depends on the parser's text.
            term.forms = at;
            at += n + 1;
        }
        out->hasPhrase = in->hasPhrase;
        out->count = count;
        out->terms = in->terms;
        out->text = text;
        // The array now belongs to out, so in must let go of it.
        in->terms = nullptr;
        in->count = 0;
    }
    for (i32 t = 0; t < count; ++t)
        MemBlockFree(lists[t]);
    MemBlockFree(lists);
    return true;
}

// Splits the expression by polarity, then expands each half. On false, for no term or no memory,
// both outputs are left untouched.
bool ParseSearchExpression(const char* expression, SearchTermList* positive, SearchTermList* negative,
                           CBibleTextModule* bible, CWordIndexSection* index)
{
    const u32 length = u32(std::strlen(expression));
    const std::vector<bool> inTerm = TermBytes(expression, length, bible);
    // Each unbroken run of term bytes is one term.
    i32 terms = 0;
    for (u32 i = 0; i < length; ++i)
        if (inTerm[i] && (i == 0 || !inTerm[i - 1]))
            ++terms;
    if (terms == 0)
        return false;

    ParseList lists[2];
    for (ParseList& list : lists) {
        list.text = CopyStringBlock(expression);
        // Either list may receive all the terms, so both arrays have room for the full number.
        list.terms = static_cast<SearchTerm*>(MemBlockNew(u32(terms) * sizeof(SearchTerm)));
        list.count = terms;
        if (!list.text || !list.terms)
            return false;
    }
    // Index of the list that takes the next term: 0 positive, 1 negative.
    u32 current = 0;
    bool inPhrase = false;
    i32 phraseStart = 0;
    for (u32 i = 0; i <= length;) {
        if (!inTerm[i]) {
            // Outside quotes a "!" reaches only the next term or phrase: in "!a b" the gap before
            // b turns back to positive. Inside quotes the polarity holds for all words.
            if (!inPhrase)
                current = 0;
            for (; i <= length && !inTerm[i]; ++i) {
                ParseList& list = lists[current];
                if (expression[i] == '!' && !inPhrase) {
                    // Toggles, so "!!a" is positive again.
                    current = (current + 1) % 2;
                } else if (expression[i] == '"') {
                    inPhrase = !inPhrase;
                    if (inPhrase) {
                        // Polarity cannot change inside quotes, so the closing quote meets the
                        // same list and can count the phrase's terms from here.
                        phraseStart = list.next;
                        ++list.phrases;
                    } else {
                        // One word between quotes is a plain term.
                        if (list.next - phraseStart == 1) {
                            // Gives the number back, so the next phrase in this list reuses it.
                            --list.phrases;
                            list.terms[phraseStart].phraseGroup = kNoPhraseGroup;
                        }
                        current = 0;
                    }
                }
                // Blanking every byte between terms is what ends each term's string.
                lists[0].text[i] = 0;
                lists[1].text[i] = 0;
            }
            continue;
        }
        ParseList& list = lists[current];
        ParseList& other = lists[1 - current];
        --other.count;
        SearchTerm& term = list.terms[list.next++];
        term.forms = list.text + i;
        // Phrases are numbered per list, from 1; words of a phrase past the last group number
        // become plain terms.
        term.phraseGroup = inPhrase && list.phrases <= kLastPhraseGroup ? u8(list.phrases) : kNoPhraseGroup;
        for (; inTerm[i]; ++i)
            other.text[i] = 0;
    }

    positive->Clear();
    negative->Clear();
    SearchTermList* outputs[2] = {positive, negative};
    for (u32 l = 0; l < 2; ++l) {
        // A polarity without terms leaves its output cleared.
        if (lists[l].count <= 0)
            continue;
        SearchTermList parsed;
        parsed.hasPhrase = lists[l].phrases > 0;
        parsed.count = lists[l].count;
        parsed.terms = lists[l].terms;
        // Otherwise the ParseList destructor would free an array that parsed now holds.
        lists[l].terms = nullptr;
        ExpandSearchTerms(&parsed, outputs[l], index);
    }
    return true;
}
