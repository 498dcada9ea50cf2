// The concordance module's section table and its required sections.
#include "content/modules/ConcordanceModule.h"

// Loads a concordance by handing each header record's tag to the reader that takes it; tags
// without a case here go to the styled sections' loader. Each reader must move the record number
// past its section, since LoadSections stops with failure when it does not grow.
bool CConcordanceModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CWordIndexSection::kTag:
            return m_words.Load(record);
        case CBookTableSection::kTag:
            return m_books.Load(record);
        case kAddressTag:
            return m_addresses.Load(record);
        case CVerseWordsSection::kTag:
        case CVerseWordsSection::kCodedTag:
            // One list of verse words is read; a second is stepped over.
            return m_verseWords.Header() ? StepOverSection(record) : m_verseWords.Load(record, tag);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    // m_verseWords is not asked for, as a module may lack it.
    return loaded && m_info.IsPresent() && m_words.IsPresent() && m_books.IsPresent() && m_addresses.IsPresent();
}

void CConcordanceModule::Clear()
{
    m_words.Clear();
    m_books.Clear();
    m_addresses.Clear();
    m_verseWords.Clear();
    m_info.Clear();
    ClearStyledSections();
}
