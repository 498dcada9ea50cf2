// Opening, closing and asking the open modules.
#include "content/references/BookTableView.h"
#include "reader/app/OpenModules.h"

#include "PAL/ApplicationLib/PALApplication.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/modules/CrossReferenceSection.h"
#include "reader/app/CommonPaths.h"

namespace {

// The text-section header of an open Bible, or null.
const BibleTextHeader* OpenBibleHeader(const BibleSource& bible)
{
    // The open test comes first, so the text module is not touched while the Bible is closed.
    return bible.IsTextOpen() ? bible.TextModule()->Text().BibleHeader() : nullptr;
}

// The test sees the headers of open Bibles only, and one match is enough; with both closed the
// answer is false.
template <typename Test>
bool EitherBibleHas(const BibleSource& main, const BibleSource& second, Test test)
{
    const BibleTextHeader* a = OpenBibleHeader(main);
    const BibleTextHeader* b = OpenBibleHeader(second);
    return (a && test(*a)) || (b && test(*b));
}

}  // namespace

// The mode is held by reference, so the caller's variable must outlive this object, and a later
// change of it shows in GetProductMode.
COpenModules::COpenModules(CPALApplication& app, const u32& mode) : m_app(app), m_mode(mode) {}

// A zero code skips its kind and does not close it: what was open there stays open. A caller that
// wants exactly the record's modules calls CloseAll first.
void COpenModules::Open(const SelectionRecord& record)
{
    if (record.bible != 0) {
        mainBible.Open(record.bible, record.bibleCompanion);
        // The versification changes only when the text did open; after a failed open it keeps its
        // former translation.
        if (mainBible.IsTextOpen())
            versification.SetTranslationCode(record.bible);
    }
    if (record.secondBible != 0)
        secondBible.Open(record.secondBible, record.secondBibleCompanion);
    if (record.commentary != 0)
        commentary.Open(record.commentary);
    if (record.crossReferences != 0)
        crossReferences.Open(record.crossReferences);
    if (record.strongsLexicon != 0)
        strongsLexicon.Open(record.strongsLexicon);
    if (record.dictionary != 0)
        dictionaries.Open(record.dictionary);
    if (record.images != 0)
        images.Open(record.images);
    if (record.concordance != 0)
        concordance.Open(record.concordance);
    if (record.strongsConcordance != 0)
        strongsConcordance.Open(record.strongsConcordance);
    if (record.explorer != 0)
        explorer.Bind(record.explorer);
}

// Covers the same kinds as Open. The versification keeps its translation code, and the database
// list and the catalogue are not touched.
void COpenModules::CloseAll()
{
    mainBible.Close(true);
    secondBible.Close(true);
    commentary.Close(true);
    crossReferences.Close(true);
    strongsLexicon.Close(true);
    dictionaries.Close(true);
    images.Close(true);
    concordance.Close(true);
    strongsConcordance.Close(true);
    explorer.Release(true);
}

// The array order is the slot numbering, so an entry may not be moved alone. Each Bible takes two
// slots: 0 and 1 for the main text and its companion, 2 and 3 for the second, then cross
// references at 4, up to the explorer at 11. The caller's array must hold kSelectionSlotCount
// entries.
void COpenModules::SlotStatuses(u32 statuses[kSelectionSlotCount]) const
{
    const u32 inSlotOrder[kSelectionSlotCount] = {
        mainBible.TextStatus(),      mainBible.CompanionStatus(), secondBible.TextStatus(),
        secondBible.CompanionStatus(), crossReferences.Status(), strongsLexicon.Status(),
        dictionaries.Status(),       images.Status(),             commentary.Status(),
        concordance.Status(),        strongsConcordance.Status(), explorer.Status(),
    };
    for (u16 slot = 0; slot < kSelectionSlotCount; ++slot)
        statuses[slot] = inSlotOrder[slot];
}

SelectionRecord COpenModules::OpenSelection() const
{
    SelectionRecord open{};
    open.bible = mainBible.BibleType();
    open.bibleCompanion = mainBible.CompanionType();
    open.secondBible = secondBible.BibleType();
    open.secondBibleCompanion = secondBible.CompanionType();
    // Counted only while the module is open; otherwise the record holds 0, which Open skips.
    open.crossReferences = crossReferences.IsModuleOpen() ? crossReferences.Type() : 0;
    open.strongsLexicon = strongsLexicon.Selection();
    open.dictionary = dictionaries.Selection();
    open.images = images.Selection();
    open.commentary = commentary.Selection();
    open.concordance = concordance.Selection();
    open.strongsConcordance = strongsConcordance.Selection();
    // Bound only in the explorer mode; the other modes keep the type chosen for it.
    open.explorer = explorer.Type();
    return open;
}

// All the types are read before the first Open, so reopening one database cannot disturb a code
// still needed for another. Kinds with type 0 are passed over. The cross references are tried
// again by their type, with no test that the module is open.
void COpenModules::ReopenTextDatabases()
{
    const u32 mainType = mainBible.BibleType();
    const u32 mainCompanion = mainBible.CompanionType();
    const u32 secondType = secondBible.BibleType();
    const u32 secondCompanion = secondBible.CompanionType();
    const u32 crossReferenceType = crossReferences.Type();
    if (mainType != 0)
        mainBible.Open(mainType, mainCompanion);
    if (secondType != 0)
        secondBible.Open(secondType, secondCompanion);
    if (crossReferenceType != 0)
        crossReferences.Open(crossReferenceType);
}

// Looks in the registry and on the disk at each call, so a program installed or removed meanwhile
// is noticed.
bool COpenModules::IsConcordanceInstalled() const { return FindSiblingProgram(kSiblingConcordance, u"vesk.exe"); }

bool COpenModules::IsExplorerInstalled() const { return FindSiblingProgram(kSiblingExplorer, u"toln.exe"); }

// Null until the list is open, so callers must test it.
DatabaseList* COpenModules::GetDatabaseList() { return databaseList.IsOpen() ? &databaseList : nullptr; }

CUiServices* COpenModules::GetUiServices() { return *m_app.UiServicesField(); }

char* COpenModules::GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2])
{
    u16 letter = 0;
    // The global function of the same name needs the "::"; without it the name would mean this
    // method. It gives the letter as 16 bits, of which out keeps the low byte as a string of one
    // character: 0x0041 becomes "A" and a NUL.
    char* title = ::GetDictionaryEntryTitle(dictionary, entry, &letter);
    out[0] = static_cast<u8>(letter);
    out[1] = 0;
    return title;
}

u32 COpenModules::GetMainBibleType() const { return mainBible.IsTextOpen() ? mainBible.BibleType() : 0; }

// A null source means the main Bible. The companion must be open before its lists are asked for
// the link mode, and only mode 0 shows markers.
bool COpenModules::ShowsCompanionMarkers(const BibleSource* source) const
{
    const BibleSource& bible = source ? *source : mainBible;
    return bible.IsCompanionOpen() && bible.CompanionModule()->Lists().LinkMode() == 0;
}

// A closed main Bible gives a default table here, while GetBookNames passes on the Bible's table
// without this test.
BookTable COpenModules::GetMainBookTable() const { return mainBible.IsTextOpen() ? mainBible.BookTable() : BookTable(); }

CCrossReferenceModule* COpenModules::GetCrossReferenceModule() const
{
    return crossReferences.IsModuleOpen() ? crossReferences.Module() : nullptr;
}

bool COpenModules::HasFootnotes() const
{
    return EitherBibleHas(mainBible, secondBible, [](const BibleTextHeader& h) { return h.footnoteBase != 0; });
}

bool COpenModules::HasStrongsNumbers() const
{
    return EitherBibleHas(mainBible, secondBible, [](const BibleTextHeader& h) { return h.hasStrongs != 0; });
}

// Goes by the type codes and not by open modules, unlike HasFootnotes and HasStrongsNumbers, which
// read the headers of open texts.
bool COpenModules::HasCrossReferences() const
{
    return mainBible.CompanionType() != 0 || secondBible.CompanionType() != 0 || crossReferences.Type() != 0;
}

// Splits the verse index into book and chapter, then turns these into one chapter index over all
// books. The verse within the chapter is needed only for the call. The result depends on the
// translation the versification was last given.
u16 COpenModules::GlobalChapterOfVerse(u16 verse) const
{
    u16 book = 0;
    u16 chapter = 0;
    u16 inChapter = 0;
    versification.SplitVerseIndex(verse, &book, &chapter, &inChapter);
    return versification.GlobalChapterIndex(book, chapter);
}
