// The text source of the lexicon popup. This version opens no lexicon, so it has no
// article to expand and no link to answer.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "study/modules/StrongsLexiconManager.h"

class CStrongsFormatter : public CTextFormatter {
public:
    CStrongsFormatter() = default;
    ~CStrongsFormatter() = default;
    CStrongsFormatter(const CStrongsFormatter&) = delete;
    CStrongsFormatter& operator=(const CStrongsFormatter&) = delete;

    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    const u8* StyleForLetter(u8, u16*, u16) override { return nullptr; }
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

    // Not owned: the main form sets the application's manager when it opens.
    void SetSource(StrongsLexiconManager* manager) { m_pManager = manager; }
    StrongsLexiconManager* GetSource() const { return m_pManager; }
    // Empties the link list of the article shown last.
    void ClearLinks() {}

private:
    StrongsLexiconManager* m_pManager = nullptr;
};

// A new size-prefixed article list for the number, or null when the lexicon has none.
inline void* FindStrongsArticles(CStrongsFormatter&, u32) { return nullptr; }
