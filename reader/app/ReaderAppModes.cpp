// The product modes and the launch blocks that carry requests into them: entering the
// reader, concordance and explorer modes, decoding a place to show, and the way back to the
// product that sent it.
#include "reader/app/ReaderApp.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/data/DataMgr.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "reader/app/RandomTag.h"

namespace {

constexpr u16 kAlertNoConcordance = 1007;
constexpr u16 kAlertInvalidLaunch = 1008;
constexpr u16 kAlertNoConcordanceProgram = 1009;
constexpr u16 kAlertNoExplorerProgram = 1028;
constexpr u16 kLaunchLocationKind = 11;
constexpr u32 kCommandLinePathBytes = 256;
constexpr u32 kDisplayNameBytes = 33;

// The catalogue's pair for the Bible, when the database list holds its concordance.
u32 InstalledPairedConcordance(const BibleConcordancePair* pairs, u16 count, u32 bibleType, const DatabaseList& list)
{
    // The first pair for the Bible decides: when its concordance is not in the list the result is
    // 0, and no later pair is tried.
    for (u16 i = 0; pairs && i < count; ++i) {
        if (pairs[i].bibleType != bibleType)
            continue;
        return list.FindByCreatorType(kConcordanceCreator, pairs[i].concordanceType) ? pairs[i].concordanceType : 0;
    }
    return 0;
}

}  // namespace

// The kind of block chooses the mode. The concordance and explorer modes can refuse, and the
// reader is then entered with a null block, so the refused request is not decoded again.
void CReaderApp::EnterStartMode(void* launch)
{
    bool entered = false;
    if (IsLaunchBlock(launch, launchLookupWord) || IsLaunchBlock(launch, launchConcordanceMode))
        entered = EnterConcordanceMode(launch, false);
    else if (IsLaunchBlock(launch, launchExplorerMode))
        entered = EnterExplorerMode(launch, false);
    else
        entered = EnterReaderMode(launch, false);
    if (!entered)
        EnterReaderMode(nullptr, false);
}

// A block that cannot be decoded brings an alert from DecodeLaunchBlock, yet the reader still
// opens with the selection it has and the result is true.
bool CReaderApp::EnterReaderMode(void* launch, bool saveSelection)
{
    // This must come first: SaveSelection works by m_nMode, which still names the mode being left,
    // and decoding may then put another Bible in the selection, which a later save would
    // overwrite.
    if (saveSelection)
        SaveSelection(&m_prefs.selection, true);
    DecodeLaunchBlock(launch);
    m_nMode = kProductReader;
    FrmGotoForm(kReadingFormID);
    PostApplySelection(&m_prefs.selection);
    return true;
}

// False leaves the mode as it was: either the program is missing, which is alerted, or no Bible is
// selected, which is silent. A Bible without a concordance is not refused.
bool CReaderApp::EnterConcordanceMode(void* launch, bool saveSelection)
{
    if (!IsConcordanceInstalled()) {
        FrmAlert(kAlertNoConcordanceProgram);
        return false;
    }
    if (saveSelection)
        SaveSelection(&m_prefs.selection, true);
    SelectionRecord& selection = m_prefs.selection;
    if (selection.bible == 0)
        return false;
    if (m_prefs.useDefaultTranslation) {
        u32 concordance = InstalledPairedConcordance(m_catalogue.ConcordancePairs(), m_catalogue.ConcordancePairCount(),
                                                     selection.bible, m_databaseList);
        u32 strongs = InstalledPairedConcordance(m_catalogue.StrongsConcordancePairs(),
                                                 m_catalogue.StrongsConcordancePairCount(), selection.bible, m_databaseList);
        // The alert needs both concordances to be missing. The mode is entered even then, with
        // both slots set to 0.
        if (!concordance && !strongs) {
            char name[kDisplayNameBytes] = {};
            m_catalogue.GetDisplayName(kReaderCreator, selection.bible, name, sizeof name);
            FrmCustomAlert(kAlertNoConcordance, name, nullptr, nullptr);
        }
        selection.concordance = concordance;
        selection.strongsConcordance = strongs;
    }
    m_nMode = kProductConcordance;
    FrmGotoForm(kConcordanceFormID);
    PostApplySelection(&selection);
    if (IsLaunchBlock(launch, launchLookupWord)) {
        const auto* word = static_cast<const char*>(LaunchBlockPointer(launch));
        // The word gets its own copy because the lookup is only posted, while LookUpInConcordance
        // frees the launch block as soon as this method returns.
        PostConcordanceLookup(word ? CopyStringBlock(word) : nullptr, LoadField<i16>(launch, 10));
    }
    return true;
}

bool CReaderApp::EnterExplorerMode(void*, bool saveSelection)
{
    if (!IsExplorerInstalled()) {
        FrmAlert(kAlertNoExplorerProgram);
        return false;
    }
    if (saveSelection)
        SaveSelection(&m_prefs.selection, true);
    m_nMode = kProductExplorer;
    FrmGotoForm(kExplorerFormID);
    PostApplySelection(&m_prefs.selection);
    return true;
}

namespace {

// The verse of a 256 block (book, chapter and verse counted from 1), or 0xFFFF when the
// reference lies outside the versification.
u16 LaunchVerse(const Versification& versification, const void* block)
{
    // The subtraction is cut to 16 bits, so a field of 0 wraps to 65535 and fails the upper bounds
    // below. Book 43, chapter 3, verse 16 becomes 42, 2, 15.
    u16 book = static_cast<u16>(LoadField<u16>(block, 2) - 1);
    u16 chapter = static_cast<u16>(LoadField<u16>(block, 4) - 1);
    u16 verse = static_cast<u16>(LoadField<u16>(block, 6) - 1);
    // The order of the tests matters: each number is checked before it is used to look up the next
    // limit.
    if (book >= 66 || chapter >= versification.ChaptersInBook(book) || verse >= versification.VersesInChapter(book, chapter))
        return 0xFFFF;
    return versification.VerseIndex(book, chapter, verse);
}

// A packed reference list the block names: a MemBlock of whole units that ends within it.
u32 LaunchListLength(const void* list)
{
    if (!list || !IsPackedReferenceBlock(list))
        return 0;
    return CheckedPackedListLength(static_cast<const u8*>(list), MemBlockSize(list));
}

}  // namespace

// Runs before the selection is posted, so a Bible set here is the one opened. A case that succeeds
// returns; one with bad content breaks out to the alert at the end.
void CReaderApp::DecodeLaunchBlock(void* launch)
{
    if (!launch)
        return;
    u16 code = LaunchBlockCode(launch);
    // Testing the block against its own code rejects one that IsLaunchBlock does not accept even
    // for that code. The lookup and explorer codes belong to the other modes and give the reader
    // no place to show.
    if (!IsLaunchBlock(launch, code) || code == launchLookupWord || code == launchExplorerMode) {
        FrmAlert(kAlertInvalidLaunch);
        return;
    }
    switch (code) {
    case launchGotoVerse: {
        u16 verse = LaunchVerse(m_versification, launch);
        if (verse == 0xFFFF)
            break;
        // A single verse is sent as a list of one three-byte unit, so both kinds of request share
        // PushLaunchLocation.
        u8 unit[3];
        WriteChapterUnit(unit, verse);
        PushLaunchLocation(verse, unit, sizeof unit, LaunchBlockCreator(launch));
        return;
    }
    case launchGotoReference: {
        const auto* list = static_cast<const u8*>(LaunchBlockPointer(launch));
        u32 length = LaunchListLength(list);
        if (length == 0)
            break;
        PushLaunchLocation(ReadVerseIndex(list), list, length, LaunchBlockCreator(launch));
        return;
    }
    case launchGotoLocation: {
        const void* record = LaunchBlockPointer(launch);
        if (!record || !LocationRecord::IsValid(record, MemBlockSize(record)))
            break;
        // The record enters the history as it came, so here the sender and tag are kept only in
        // the members, not in the item's data.
        m_nLaunchSender = LaunchBlockCreator(launch);
        m_nLaunchTag = NewRandomTag();
        if (CHistoryList* history = m_referencesDb.GetHistory())
            history->Push(static_cast<const LocationRecord*>(record));
        return;
    }
    case launchOpenCommandLine:
        OpenCommandLineBible(static_cast<const char16_t*>(LaunchBlockPointer(launch)));
        return;
    case launchConcordanceMode:
        return;
    default:
        break;
    }
    FrmAlert(kAlertInvalidLaunch);
}

// A kind-11 history item: the list padded to even length, then the tag and the sender.
void CReaderApp::PushLaunchLocation(u16 verse, const u8* list, u32 length, u32 sender)
{
    m_nLaunchSender = sender;
    m_nLaunchTag = NewRandomTag();
    // A list of 3 bytes is padded to 4, which puts the tag at offset 4 and the sender at 8, 12
    // bytes in all. The string starts zero-filled, so the padding byte is 0.
    u32 padded = (length + 1) & ~1u;
    std::string data(padded + 8, '\0');
    std::memcpy(data.data(), list, length);
    std::memcpy(data.data() + padded, &m_nLaunchTag, 4);
    std::memcpy(data.data() + padded + 4, &m_nLaunchSender, 4);
    LocationRecord* item = LocationRecord::Create(kLaunchLocationKind, verse, static_cast<u16>(data.size()), data.data(), "");
    if (!item)
        return;
    if (CHistoryList* history = m_referencesDb.GetHistory())
        history->Push(item);
    LocationRecord::Free(item);
}

// A database file named on the command line becomes the main Bible when the catalogue
// knows its type; any other text changes nothing.
void CReaderApp::OpenCommandLineBible(const char16_t* text)
{
    if (!text)
        return;
    std::u16string_view line(text);
    std::string path = NarrowText(line);
    if (path.empty() || path.size() >= kCommandLinePathBytes)
        return;
    u16 version = 0;
    u32 type = 0;
    u32 creator = 0;
    if (DmDatabaseInfo(0, path.c_str(), nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &type, &creator) != 0)
        return;
    const BibleBookInfo* info = m_catalogue.FindBibleInfo(type, 0);
    if (!info)
        return;
    // The selection carries only a type and no path, so a file the list does not hold yet is added
    // with its path.
    if (!m_databaseList.FindByCreatorType(creator, type)) {
        DatabaseListEntry entry{};
        entry.identity.creator = creator;
        entry.identity.type = type;
        SetIdentityPath(&entry.identity, path.c_str());
        entry.version = version;
        m_databaseList.Write(0xFFFF, &entry);
    }
    m_prefs.selection.bible = type;
    // A companion the device does not have is left out: the Bible opens without it.
    const bool companionPresent =
        info->companionType != 0 && m_databaseList.FindByCreatorType(kReaderCreator, info->companionType);
    m_prefs.selection.bibleCompanion = companionPresent ? info->companionType : 0;
}

// Takes ownership of the record and frees it even when no block could be made. The block refers to
// the record by pointer, so both must last until EnterReaderMode has decoded it, which happens
// before that call returns.
bool CReaderApp::ShowLocationInReader(LocationRecord* record)
{
    void* block = NewPointerLaunchBlock(launchGotoLocation, record, 0);
    if (block)
        EnterReaderMode(block, true);
    MemBlockFree(block);
    LocationRecord::Free(record);
    return true;
}

void CReaderApp::LookUpInConcordance(const char* word, i16 option)
{
    void* block = NewWordLaunchBlock(word, static_cast<u16>(option), 0);
    if (block)
        EnterConcordanceMode(block, true);
    MemBlockFree(block);
}

// The switch itself happens in OnReturnToSender, once the posted request is handled. The creator
// is the one left by the latest verse, reference or location request.
void CReaderApp::PostReturnToSender()
{
    PostReturnToSenderRequest({m_nLaunchSender});
}

void CReaderApp::OnReturnToSender(u32 creator) { LaunchProduct(creator, kApplicationType); }

// Only the explorer's application is acted on, as a change of mode within this program. The result
// is 0x8000 either way, so it does not tell whether the mode was entered.
u16 CReaderApp::LaunchProduct(u32 creator, u32 kind)
{
    if (creator == kExplorerCreator && kind == kApplicationType)
        EnterExplorerMode(nullptr, true);
    return 0x8000;
}
