// A concordance module (creator ZELc): the word index turns a word into an entry number, the
// address table the entry number into a verse list, and the book table section decodes it.
#pragma once

#include "content/modules/AddressTableSection.h"
#include "content/modules/BookTableSection.h"
#include "content/modules/StyledModule.h"
#include "content/modules/VerseWordsSection.h"
#include "content/modules/WordIndexSection.h"

class CConcordanceModule final : public CStyledModule {
public:
    static constexpr std::uint16_t kAddressTag = 3;

    CConcordanceModule() : m_words(this), m_books(this), m_addresses(this), m_verseWords(this) {}
    ~CConcordanceModule() { Close(); }

    bool Load() override;
    void Clear() override;

    CWordIndexSection& Words() { return m_words; }
    CBookTableSection& Books() { return m_books; }
    AddressTableSection& Addresses() { return m_addresses; }
    // Optional: absent in modules made without it.
    const CVerseWordsSection& VerseWords() const { return m_verseWords; }

private:
    CWordIndexSection m_words;
    CBookTableSection m_books;
    AddressTableSection m_addresses;
    CVerseWordsSection m_verseWords;
};
