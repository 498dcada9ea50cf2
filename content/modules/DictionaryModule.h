// A reference dictionary module (creator VORa): headwords in word lists (tags 20/51, the extra
// list 33), article addresses in their partner tables (22/53, 34), the text in a dictionary
// text section (21), pictures (48) and the work's identity (50), possibly one part of several
// in its database.
#pragma once

#include <array>

#include "content/modules/AddressTableSection.h"
#include "content/modules/DictionaryTextSection.h"
#include "content/modules/IdentitySection.h"
#include "content/modules/PictureProvider.h"
#include "content/modules/PictureSection.h"
#include "content/modules/StyledModule.h"
#include "content/modules/WordListSection.h"

// A word-list entry: the entry number and the word list it belongs to.
struct DictionaryCursor {
    std::uint32_t entry;
    std::uint16_t list;
};

// The key of LetterKey.
struct DictionaryLetterKey {
    std::uint16_t letter;
    std::uint8_t b0;
    std::uint8_t b1;
};
static_assert(sizeof(DictionaryLetterKey) == 4);

class CDictionaryModule final : public CStyledModule, public CPictureProvider {
public:
    static constexpr std::uint16_t kMaxWordLists = 2;
    static constexpr std::uint32_t kNoKeyStartsWith = 0xFFFFFFFE;
    static constexpr std::uint32_t kBeforeRange = 0xFFFFFFFF;
    static constexpr std::uint16_t kNoWordList = 0xFFFF;

    CDictionaryModule();
    // A part module over another module's open database, which it never closes; the caller
    // then calls Load directly.
    CDictionaryModule(CPalmDatabase* database, std::uint32_t partId);
    ~CDictionaryModule() { Close(); }

    bool Load() override;
    void Clear() override;
    // The part id when there is one, else the database's type code.
    std::uint32_t GetTypeCode() override;

    bool OpenPart(const DatabaseIdentity* identity, std::uint32_t partId, std::uint16_t minVersion,
                  std::uint16_t maxVersion);

    std::uint16_t FindWordList(std::uint16_t keyType) const;
    // io[2] is the word list; io[0], io[1] receive the entry, low half first: 0 for an empty
    // word, kNoKeyStartsWith when no key starts with it, else the first entry whose key begins
    // with the word (or the range's first when none does). Always true.
    bool LookupWord(const char* word, std::uint16_t io[3]);
    // Advances the cursor to the next entry of the range whose key matches the word, whole
    // or (prefix) as its beginning; false once the range is exhausted.
    bool NextMatchingEntry(DictionaryCursor* cursor, const char* word, const std::uint32_t range[2],
                           const std::uint8_t options[3], bool prefix);
    // A new size-prefixed text: the decompressed key of the entry, or null.
    char* EntryKeyText(const DictionaryCursor& cursor);
    // Key bits 24-31 choose the address table, bits 0-23 the entry.
    TextAddress LocateEntry(std::uint32_t key) const;
    // The address of the entry's article body, after its headword.
    TextAddress ArticleTextAddress(std::uint32_t key) const;
    static bool LetterKey(const char* text, std::uint16_t length, DictionaryLetterKey* out);

    const char* GetIdentityText(bool name) const { return m_identity.GetText(name); }
    PictureHolder* GetLogoImage(const std::uint16_t logoAndVariant[2], PictureHolder** out) const
    {
        return m_identity.GetLogo(logoAndVariant, out);
    }
    static void FreeLogoImage(PictureHolder** picture) { IdentitySection::FreeLogo(picture); }

    PictureHolder* GetPicture(const std::uint32_t* id, PictureHolder** out) override
    {
        return m_pictures.GetPicture(id, out);
    }
    void FreePicture(PictureHolder* picture) override { m_pictures.FreePicture(picture); }
    void* ListPictures(std::uint16_t* count) override { return m_pictures.ListPictures(count); }

    std::uint16_t WordListCount() const { return m_wordListCount; }
    const WordListSection& WordList(std::uint16_t n) const { return m_wordLists[n]; }
    CDictionaryTextSection& Text() { return m_text; }
    const InfoSection& Info() const { return m_info; }

private:
    // The key of a word-list entry in the list's normalised form, or null.
    char* NormalizedEntryKey(const DictionaryCursor& cursor, const std::uint8_t options[3]);

    std::uint32_t m_partId = 0;
    std::uint16_t m_wordListCount = 0;
    std::uint16_t m_addressTableCount = 0;
    std::array<WordListSection, kMaxWordLists> m_wordLists;
    std::array<AddressTableSection, kMaxWordLists> m_addressTables;
    CDictionaryTextSection m_text;
    WordListSection m_extraWordList;
    AddressTableSection m_extraAddresses;
    CPictureSection m_pictures;
    IdentitySection m_identity;
};
