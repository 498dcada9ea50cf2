/*
 * Cuts markup into one token per call; the caller passes the returned pointer back in until the
 * kind is kMarkupEnd. A "$" leads a code, and other bytes form words up to a space, "$" or NUL.
 * Words and the escaped dollar both finish in one helper, which chooses between text and tag.
 * Token texts point into the input, so it must outlive them.
 */
#include "PAL/textview/MarkupToken.h"

namespace {

// A word directly followed by "$@" is handed over as a tag that still carries the word.
const u8* FinishWord(const u8* word, const u8* behind, const u8* end, MarkupToken* token)
{
    token->kind = kMarkupText;
    token->text = word;
    token->length = static_cast<u16>(behind - word);
    // For "See$@a" the tag carries "See" and the result points at "a".
    if (end - behind >= 2 && behind[0] == '$' && behind[1] == '@') {
        token->kind = kMarkupTag;
        token->tagStart = behind;
        return behind + 2;
    }
    return behind;
}

}  // namespace

const u8* TokenizeMarkup(const u8* p, const u8* end, MarkupToken* token)
{
    *token = MarkupToken{};
    while (p < end && *p == ' ')
        ++p;
    // The cleared token already reads as the end, and p stays on the NUL, so another call ends
    // again.
    if (p >= end || *p == 0)
        return p;
    if (*p != '$') {
        const u8* q = p;
        while (q < end && *q != '$' && *q != ' ' && *q != 0)
            ++q;
        return FinishWord(p, q, end, token);
    }
    if (end - p < 2 || p[1] == 0)
        return p + 1;
    const u8 code = p[1];
    switch (code) {
    case '$':
        // The second "$" is the word itself, so "$$5" gives "$" and then "5".
        return FinishWord(p + 1, p + 2, end, token);
    case 0x09:
        token->kind = kMarkupTab;
        return p + 2;
    case 0x0A:
        token->kind = kMarkupLineBreak;
        return p + 2;
    case 0x0B:
        token->kind = kMarkupVerticalTab;
        return p + 2;
    case 0x0C:
        token->kind = kMarkupParagraphBreak;
        return p + 2;
    case '#':
        // A mark cut by the end of the block ends the text.
        if (end - p < 4)
            return end;
        token->kind = kMarkupPositionMark;
        // High byte first: 0x01 0x02 gives 258. Either byte may be 0 without ending the text.
        token->markID = static_cast<u16>(p[2] << 8 | p[3]);
        return p + 4;
    case '@':
        token->kind = kMarkupTag;
        token->tagStart = p;
        return p + 2;
    default:
        token->kind = kMarkupStyleLetter;
        token->letter = code;
        return p + 2;
    }
}
