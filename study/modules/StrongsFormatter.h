// The text source of the Strong's popup: the article list of a number, its article tags
// expanded into the lexicon's articles, their letter runs and references to other numbers,
// styled from the lexicon style sheet, a tap on a reference giving the number.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "content/formatters/VerseFormatter.h"
#include "study/modules/TextLinkRange.h"

class CArticleFormatter;
class StrongsLexiconManager;

class CStrongsFormatter : public CTextFormatter {
public:
    CStrongsFormatter() = default;
    virtual ~CStrongsFormatter() = default;
    CStrongsFormatter(const CStrongsFormatter&) = delete;
    CStrongsFormatter& operator=(const CStrongsFormatter&) = delete;

    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override;
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    // A location of kind 8 with the number's code, or null.
    LocationRecord* LinkAt(CTextView* view, u32* point) override;

    // Not owned: the main form sets the application's manager when it opens.
    void SetSource(StrongsLexiconManager* manager) { m_manager = manager; }
    StrongsLexiconManager* GetSource() const { return m_manager; }
    // The main form empties the links before it shows a new article list.
    void ClearLinks() { m_links.Resize(0); }
    const GrowArray<TextLinkRange>& Links() const { return m_links; }

private:
    void* ExpandArticle(const u8* tag, u16* outConsumed);

    StrongsLexiconManager* m_manager = nullptr;
    GrowArray<TextLinkRange> m_links{10};
    VerseStyleGroup m_currentStyle{};
};

// The article-list markup of a number: "$@A", its key as three base-52 digits, then a page
// break ("$" and the form-feed byte), the last article ended by "$" and NUL instead. The
// exact number, else for a plain number its lettered forms a to d that exist, else for a
// lettered one the plain number. Null when the lexicon has none of them.
void* FindStrongsArticles(CStrongsFormatter& formatter, u32 code);

// The dictionary articles of format kind 4 in the article popup: tags G, H and R (a number
// of the same dictionary, linked to its entry), and their style letters from sheet 12.
void* ExpandKind4Tag(CArticleFormatter& formatter, const u8* tag, u16* outConsumed, u16 textPos);
const u8* Kind4StyleForLetter(CArticleFormatter& formatter, u8 letter, u16* outFontClass);
// The entry of the number's text in the formatter's current dictionary (its EN word list):
// the number, else the plain number of a lettered one, else the first lettered form of a
// plain one. 0xFFFFFFFF when none.
u32 LookupStrongsEntry(CArticleFormatter& formatter, u32 code);
