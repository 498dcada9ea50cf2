// What the article formatter needs of the reader application and the study tools: the open
// reference dictionaries, their entry titles and the main Bible's book names. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class CArticleFormatter;
class CDictionaryModule;

class CArticleHost {
public:
    // The open dictionaries in list order; an article's dictionary index indexes them.
    virtual u32 GetDictionaryCount() const = 0;
    virtual CDictionaryModule* GetDictionary(u32 index) const = 0;
    // A new size-prefixed NUL-terminated headword of the entry with the dictionary's key
    // prefix removed; out is cleared first. Null when it cannot be had.
    virtual char* GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2]) = 0;
    // The book table of the main Bible's text section, for reference texts; null when none.
    virtual BookTable GetBookNames() const = 0;

protected:
    ~CArticleHost() = default;
};

// Set by the application while it runs; null answers as no dictionaries open.
extern CArticleHost* g_pArticleHost;
