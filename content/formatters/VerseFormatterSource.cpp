// What the verse formatter reads of its Bible source: the text module, the companion while
// it is open, the style variant, and the type of the application's main Bible.
#include "content/formatters/FormatterHost.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/BibleTextModule.h"
#include "content/sources/BibleSource.h"

CBibleTextModule* CVerseFormatter::TextModule() const
{
    return m_source && m_source->IsTextOpen() ? m_source->TextModule() : nullptr;
}

CCrossReferenceModule* CVerseFormatter::Companion() const
{
    return m_source && m_source->IsCompanionOpen() ? m_source->CompanionModule() : nullptr;
}

u32 CVerseFormatter::StyleVariant() const { return m_source ? m_source->StyleVariant() : 1; }

u32 CVerseFormatter::MainBibleType() const
{
    BibleSource* main = g_pFormatterHost ? g_pFormatterHost->GetMainBible() : nullptr;
    return main && main->IsTextOpen() ? main->TextModule()->GetTypeCode() : 0;
}
