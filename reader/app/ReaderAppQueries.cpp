// What other parts of the reader ask the application about the open Bibles, and the copies
// of resources it hands out.
#include "reader/app/ReaderApp.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "content/modules/BibleTextModule.h"
#include "content/userdata/HistoryList.h"

namespace {

// The text-section header of an open Bible, or null.
const BibleTextHeader* OpenBibleHeader(const BibleSource& bible)
{
    return bible.IsTextOpen() ? bible.TextModule()->Text().BibleHeader() : nullptr;
}

// The test runs only on the header of a Bible whose text is open, so it needs no null check, and
// with neither Bible open the answer is false.
template <typename Test>
bool EitherBibleHas(const BibleSource& main, const BibleSource& second, Test test)
{
    const BibleTextHeader* a = OpenBibleHeader(main);
    const BibleTextHeader* b = OpenBibleHeader(second);
    return (a && test(*a)) || (b && test(*b));
}

}  // namespace

const void* CReaderApp::GetBookNames() const { return m_mainBible.BookTable(); }

bool CReaderApp::HasFootnotes() const
{
    return EitherBibleHas(m_mainBible, m_secondBible, [](const BibleTextHeader& h) { return h.footnoteBase != 0; });
}

bool CReaderApp::HasStrongsNumbers() const
{
    return EitherBibleHas(m_mainBible, m_secondBible, [](const BibleTextHeader& h) { return h.hasStrongs != 0; });
}

// Judged by the types the sources report, not by text headers: one non-zero type among the two
// companions and the separate cross-reference database is enough.
bool CReaderApp::HasCrossReferences() const
{
    return m_mainBible.CompanionType() != 0 || m_secondBible.CompanionType() != 0 || m_crossReferences.Type() != 0;
}

// The verse's place within its chapter is dropped, so all verses of a chapter give the same index.
// IsLocationAvailable uses it to look for a commentary's chapter entry.
u16 CReaderApp::GlobalChapterOfVerse(u16 verse) const
{
    u16 book = 0;
    u16 chapter = 0;
    u16 inChapter = 0;
    m_versification.SplitVerseIndex(verse, &book, &chapter, &inChapter);
    return m_versification.GlobalChapterIndex(book, chapter);
}

// The caller owns the returned block. Null means that the resource was not found or that no memory
// was left; in the second case the resource is still released.
void* CReaderApp::CopyResourceBlock(u32 type, u16 id)
{
    u32 handle = 0;
    const void* data = DmGetResource(type, id, &handle);
    if (!data)
        return nullptr;
    u32 size = GetResourceSize(handle);
    void* copy = MemBlockNew(size);
    if (copy)
        std::memcpy(copy, data, size);
    DmReleaseResource(handle);
    return copy;
}

// Returns the history's own item, not a copy, so it must not be freed or kept across a change to
// the history.
LocationRecord* CReaderApp::CurrentHistoryItem()
{
    CHistoryList* history = m_referencesDb.GetHistory();
    return history ? history->GetCurrent() : nullptr;
}
