// Opening the selected databases: everything is closed, each kind is opened in a fixed
// order, the first failure is reported (and its database forgotten by the database list so
// that the next scan finds it afresh), then the start position is shown or the user is asked
// to choose a database.
#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "content/databases/CatalogueRecords.h"
#include "content/sources/ModuleOpenStatus.h"
#include "reader/app/ReaderApp.h"
#include "reader/app/UserDataDamageAlert.h"
#include "study/modules/ImageAdvisoryForm.h"

namespace {

constexpr u16 kAlertUnsupported = 1011;
constexpr u16 kNameLength = 32;

// The alert of each status from 0x9001 to 0x9006.
u16 AlertForStatus(u16 status)
{
    return status >= kModuleNotInCatalogue && status <= kModuleNoPartOpened
               ? static_cast<u16>(kAlertUnsupported + (status - kModuleNotInCatalogue))
               : 0;
}

void AppendFourChars(char* out, u32 code)
{
    for (int shift = 24, i = 0; shift >= 0; shift -= 8, ++i)
        out[i] = static_cast<char>(code >> shift);
    out[4] = 0;
}

// The first part of a manager whose status is not 0, or null.
const ModuleStatusEntry* FirstFailedPart(const ModuleManagerBase& manager)
{
    for (const ModuleStatusEntry& part : manager.StatusList())
        if (part.status != 0)
            return &part;
    return nullptr;
}

}  // namespace

void CReaderApp::CloseAllDatabases()
{
    m_modules.CloseAll();
    for (CAppListener* listener : m_listeners)
        listener->OnDatabasesClosing();
    for (CSearchListener* listener : m_searchListeners)
        listener->OnDatabasesClosing();
}

void CReaderApp::ApplySelection(const SelectionRecord* selection)
{
    const SelectionRecord record = *selection;  // the caller's copy may be the live one
    CloseAllDatabases();
    m_modules.Open(record);
    if (!m_secondBible.IsTextOpen())
        m_prefs.singlePane = 0;

    // The slots whose database did not open, in slot order.
    u32 statuses[kSelectionSlotCount];
    m_modules.SlotStatuses(statuses);
    SelectionRecord withoutFailed = record;
    bool error = false;
    for (u16 slot = 0; slot < kSelectionSlotCount; ++slot) {
        if (statuses[slot] != 0) {
            error = true;
            SetSelectionSlot(&withoutFailed, slot, 0);
        }
    }

    bool canShow = m_mainBible.IsTextOpen();
    u32 mainKind = kKindBible;
    if (m_nMode == kProductConcordance) {
        canShow = m_concordance.IsOpen();
        mainKind = kKindConcordance;
    } else if (m_nMode == kProductExplorer) {
        canShow = m_explorer.IsBound();
        mainKind = kKindExplorer;
    }
    if (!canShow) {
        ShowUserDataDamage();
        if (error)
            ReportOpenErrors(&record);
        PostChooseDatabase(mainKind);
        return;
    }
    // Only the concordance and explorer modes get here without the main Bible. Applying the
    // same selection again would fail and report again without end, so the failed kinds
    // are left out of the next try.
    if (error && !ReportOpenErrors(&record)) {
        PostApplySelection(&withoutFailed);
        return;
    }

    if (m_nMode == kProductReader) {
        GoToLocation(m_userDatabases.CurrentHistoryItem(), false, 0);
    } else if (m_nMode == kProductExplorer) {
        PalEvent open;
        open.eType = frmOpenEvent;
        open.data.frmOpen.formID = kExplorerFormID;
        EvtAddEventToQueue(&open);
    }
    for (CAppListener* listener : m_listeners)
        listener->OnSelectionApplied();
    for (CSearchListener* listener : m_searchListeners)
        listener->OnSelectionApplied();
    // The first selection applied after the start comes once the mode's form shows its place:
    // the user hears there of user databases found damaged.
    ShowUserDataDamage();
}

bool CReaderApp::ReportOpenErrors(const SelectionRecord* record)
{
    struct Kind {
        u16 status;
        u32 creator;
        u32 value;
        const ModuleManagerBase* parts;  // whose first failed part is the failed database
    };
    const Kind kinds[] = {
        {m_mainBible.TextStatus(), kReaderCreator, record->bible, nullptr},
        {m_mainBible.CompanionStatus(), kReaderCreator, record->bibleCompanion, nullptr},
        {m_secondBible.TextStatus(), kReaderCreator, record->secondBible, nullptr},
        {m_secondBible.CompanionStatus(), kReaderCreator, record->secondBibleCompanion, nullptr},
        {m_commentary.Status(), kCommentaryCreator, record->commentary, &m_commentary},
        {static_cast<u16>(m_crossReferences.Status()), kReaderCreator, record->crossReferences, nullptr},
        {m_strongsLexicon.Status(), kLexiconCreator, record->strongsLexicon, nullptr},
        {static_cast<u16>(m_explorer.Status()), kExplorerCreator, record->explorer, nullptr},
        {m_images.Status(), kImageCreator, record->images, &m_images},
        {m_concordance.Status(), kConcordanceCreator, record->concordance, nullptr},
        {m_strongsConcordance.Status(), kConcordanceCreator, record->strongsConcordance, nullptr},
    };
    for (const Kind& kind : kinds) {
        if (kind.status == 0)
            continue;
        u16 answer = 0;
        ReportOpenError(kind.status, kind.creator, kind.value, &answer);
        u32 failedType = kind.value;
        if (kind.parts) {
            const ModuleStatusEntry* part = FirstFailedPart(*kind.parts);
            const bool imagesAccepted = kind.creator == kImageCreator && answer == kImageAdvisoryOkID;
            failedType = part && !imagesAccepted ? part->key : 0;
        }
        if (failedType != 0) {
            DatabaseListEntry key{};
            key.identity.creator = kind.creator;
            key.identity.type = failedType;
            u16 index = 0;
            if (m_databaseList.Find(kMatchCreator | kMatchType, &key, &index))
                m_databaseList.Delete(index);
        }
        break;
    }
    return m_mainBible.IsTextOpen();
}

void CReaderApp::ReportOpenError(u16 status, u32 creator, u32 type, u16* answer)
{
    if (answer)
        *answer = 0;
    if (status == kModuleSomePartsFailed) {
        const ModuleManagerBase* manager = creator == kCommentaryCreator ? static_cast<const ModuleManagerBase*>(&m_commentary)
                                           : creator == kImageCreator   ? &m_images
                                                                        : nullptr;
        if (!manager)
            return;
        for (const ModuleStatusEntry& part : manager->StatusList()) {
            if (part.status == 0)
                continue;
            ReportOpenError(part.status, creator, part.key, answer);
            if (creator == kCommentaryCreator)
                break;
        }
        return;
    }
    const u16 alert = AlertForStatus(status);
    if (alert == 0 && status != kModuleImageSizeMismatch)
        return;

    char name[kNameLength + 16] = "";
    char location[sizeof(DatabaseIdentity::path)] = "";
    bool known = false;
    if (status != kModuleNotInCatalogue) {
        DatabaseListEntry entry{};
        entry.identity.creator = creator;
        entry.identity.type = type;
        u16 index = 0;
        if (m_databaseList.IsOpen() && m_databaseList.Find(kMatchCreator | kMatchType, &entry, &index)) {
            known = true;
            if (entry.identity.card == 0)
                std::strcpy(location, "memory");
            else
                std::snprintf(location, sizeof location, "%s", entry.identity.path);
        }
        if (creator == kCommentaryCreator && m_catalogue.FindCommentaryGroup(type)) {
            known = true;
            location[0] = 0;  // a group lies in several files
        }
        if (creator == kImageCreator && m_catalogue.FindImageInfo(type))
            known = true;
    }
    if (known)
        m_catalogue.GetDisplayName(creator, type, name, kNameLength + 1);
    else {
        char typeText[5], creatorText[5];
        AppendFourChars(typeText, type);
        AppendFourChars(creatorText, creator);
        std::snprintf(name, sizeof name, "%s (%s)", typeText, creatorText);
    }
    if (status == kModuleImageSizeMismatch) {
        // Pictures for another screen are still shown; the advisory says where better ones are.
        CImageAdvisoryFormPpc advisory(this);
        advisory.SetMessage(name, location[0] ? " in " : "", location);
        const u16 result = advisory.RunOnce();
        if (answer)
            *answer = result;
        return;
    }
    FrmCustomAlert(alert, name, location[0] ? " in " : "", location);
}
