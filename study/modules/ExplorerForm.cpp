// The explorer form's lists, layout and events.
#include "content/references/BookTableView.h"
#include "study/modules/ExplorerForm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/sources/ExplorerBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"

namespace {

// Runs the explorer screen: a group picked in the combo decides which topics fill the tree, and a
// topic leads to its references, in a popup or in the reader. The chosen group and topic live as
// stored addresses in the preferences; FillGroups and BuildTopicList read them, replace ones that
// no longer match, and Show reads the topic back from there. FillGroups must therefore run before
// BuildTopicList. Lists fetched from the binding are copies that this code frees.
constexpr u8 kPlainTopic = 0;
constexpr u8 kTopicWithoutReferences = 1;
constexpr u16 kTreeStyleBold = 1;

TreeListStyle* NewTopicStyles()
{
    auto* styles = static_cast<TreeListStyle*>(MemBlockNew(2 * sizeof(TreeListStyle)));
    if (!styles)
        return nullptr;
    // The constants are the positions in this array, and a row's style field picks one of them.
    styles[kPlainTopic] = TreeListStyle{kExplorerTopicIcon, 0, 0, 0, 0};
    styles[kTopicWithoutReferences] = TreeListStyle{kExplorerTopicIcon, 0, kTreeStyleBold, 0, 0};
    return styles;
}

// The first four bytes of explorerState hold the group's address and the next four the topic's,
// both compared and copied as raw bytes.
u8* GroupPreference(ReaderPrefs& prefs) { return prefs.explorerState; }
u8* TopicPreference(ReaderPrefs& prefs) { return prefs.explorerState + 4; }

// A new size-prefixed text of the two pieces joined.
char* JoinTexts(const char* first, u32 firstLength, const char* second, u32 secondLength)
{
    auto* text = static_cast<char*>(MemBlockNew(firstLength + secondLength + 1));
    if (!text)
        return nullptr;
    std::memcpy(text, first, firstLength);
    std::memcpy(text + firstLength, second, secondLength);
    // ShowReferencesOf takes the head's length back as the block size less one, so the size must
    // be exactly both lengths plus one.
    MemBlockSetSize(text, firstLength + secondLength + 1);
    return text;
}

// A nested topic's title starts with one tab a level: the level, the title moved past them.
u32 SkipLevelMarks(const char** title)
{
    // "\t\tName" gives 2 and leaves the title at "Name"; the closing NUL is not a tab, so the loop
    // ends within the text.
    u32 levels = 0;
    while ((*title)[levels] == '\t')
        ++levels;
    *title += levels;
    return levels;
}

}  // namespace

CExplorerForm::CExplorerForm(CStudyHost& host)
    : CPALForm(kExplorerFormID),
      m_host(&host),
      m_tree(this, kExplorerTreeID, kExplorerTreeBarID),
      m_popup(this, kExplorerPopupID, kExplorerPopupBarID)
{
    // A title drawn cut is shown whole in the references popup.
    m_tree.SetShowCutMarks(1);
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->RegisterForm(this);
}

CExplorerForm::~CExplorerForm()
{
    // OnClose may have freed the lists already; FreeLists nulls the pointers, so the blocks are
    // not freed twice.
    FreeLists();
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->UnregisterForm(this);
}

const ExplorerBinding& CExplorerForm::Binding() const { return m_host->Explorer(); }

void CExplorerForm::FreeLists()
{
    MemBlockFree(m_groupList);
    MemBlockFree(m_groups);
    MemBlockFree(m_topicAddresses);
    m_groupList = nullptr;
    m_groups = nullptr;
    m_topicAddresses = nullptr;
    m_groupCount = m_topicCount = 0;
}

void CExplorerForm::OnOpen()
{
    if (!Binding().IsBound())
        return;
    FrmEraseForm(m_hWnd);
    // Opening again starts from empty lists, and the tree lets go of its old rows and styles
    // before new ones are built.
    FreeLists();
    m_tree.SetItems(nullptr);
    m_tree.SetStyles(nullptr);
    m_popup.GetTextView()->SetTextSize(1);
    m_popup.GetTextView()->SetFormatter(&m_formatter);
    if (char* title = static_cast<char*>(Binding().GetTitle())) {
        const u32 length = strnlen(title, MemBlockSize(title));
        // The precision bounds the read of a title that may lack a NUL. "Explorer " takes 9 of the
        // 64 bytes, so at most 54 bytes of the title fit before the terminator.
        std::snprintf(m_title, sizeof m_title, "Explorer %.*s", static_cast<int>(length), title);
        MemBlockFree(title);
        FrmCopyTitle(m_hWnd, m_title);
    }
    // FillGroups first settles a valid group in the preferences, which BuildTopicList then reads
    // to find the topics.
    FillGroups();
    BuildTopicList();
    m_tree.SetStyles(NewTopicStyles());
    m_tree.Draw();
    FrmUpdateForm(kExplorerFormID, frmRedrawUpdateCode);
}

bool CExplorerForm::FillGroups()
{
    HWND combo = GetDlgItem(kExplorerGroupsID);
    if (combo)
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // The old entries point into the old list block, so both go together, and a failure below
    // leaves a count of 0 and an emptied combo.
    MemBlockFree(m_groupList);
    MemBlockFree(m_groups);
    m_groups = nullptr;
    m_groupCount = 0;
    m_groupList = Binding().GetTopicList();
    if (!m_groupList)
        return false;
    m_groups = ReadExplorerEntries(m_groupList, &m_groupCount);
    if (!m_groups)
        return false;
    ReaderPrefs& prefs = m_host->Prefs();
    u16 current = 0;
    // Without a match the first group is current; with duplicate addresses the last one wins.
    for (u16 i = 0; i < m_groupCount; ++i)
        if (std::memcmp(m_groups[i].stored, GroupPreference(prefs), 4) == 0)
            current = i;
    // Writing the choice back replaces a stored address that this module does not have.
    std::memcpy(GroupPreference(prefs), m_groups[current].stored, 4);
    if (combo) {
        // ChooseGroup uses the combo position as an index into m_groups, so the titles must be
        // added in the same order.
        for (u16 i = 0; i < m_groupCount; ++i) {
            const std::u16string wide = WidenText(m_groups[i].title);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        SendMessageW(combo, CB_SETCURSEL, current, 0);
    }
    return true;
}

void CExplorerForm::BuildTopicList()
{
    MemBlockFree(m_topicAddresses);
    m_topicAddresses = nullptr;
    // A count of 0 makes tree taps and Show do nothing if an early return follows.
    m_topicCount = 0;
    m_currentTopic = 0;
    ReaderPrefs& prefs = m_host->Prefs();
    void* record = Binding().GetRecordCopy(GroupAddress(GroupPreference(prefs)).record);
    if (!record)
        return;
    u16 count = 0;
    ExplorerEntry* topics = ReadExplorerEntries(record, &count);
    auto* rows = count ? static_cast<TreeListItem*>(MemBlockNew(count * sizeof(TreeListItem))) : nullptr;
    auto* addresses = count ? static_cast<u8(*)[4]>(MemBlockNew(count * 4)) : nullptr;
    // An empty list and a failed allocation share this exit, which frees whatever was obtained.
    if (!rows || !addresses) {
        MemBlockFree(topics);
        MemBlockFree(rows);
        MemBlockFree(addresses);
        MemBlockFree(record);
        return;
    }
    bool found = false;
    BookTable bookTable = m_host->GetMainBookTable();
    for (u16 i = 0; i < count; ++i) {
        std::memcpy(addresses[i], topics[i].stored, 4);
        // The first topic with the stored address becomes current; with none, row 0 stays current.
        if (!found && std::memcmp(topics[i].stored, TopicPreference(prefs), 4) == 0) {
            m_currentTopic = i;
            found = true;
        }
        TreeListItem& row = rows[i];
        const char* title = topics[i].title;
        row.level = static_cast<u8>(SkipLevelMarks(&title));
        std::snprintf(row.text, sizeof row.text, "%s", title);
        row.textColor = row.backColor = row.underlineColor = kTreeKeepColour;
        u8* list = static_cast<u8*>(Binding().GetReferenceList(TopicAddress(topics[i].stored)));
        // The references decide whether a topic is shown. An empty list marks a topic shown in
        // bold; a list available in the main Bible's books is shown in the plain style. With no
        // list, or one not available there, the shown flag is not set here.
        if (list && IsEmptyList(list)) {
            row.style = kTopicWithoutReferences;
            row.flags = kTreeItemShown;
        } else if (list && !m_host->GetReferenceFormatter()->IsListNotAvailable(bookTable, list)) {
            row.flags = kTreeItemShown;
        }
        MemBlockFree(list);
    }
    MemBlockFree(topics);
    // The titles were copied into the rows, so unlike the group list this record need not be kept.
    MemBlockFree(record);
    m_topicAddresses = addresses;
    m_topicCount = count;
    // Show takes the topic from the preferences, so they must name the row selected here.
    std::memcpy(TopicPreference(prefs), addresses[m_currentTopic], 4);
    rows[m_currentTopic].flags |= kTreeItemSelected;
    // The rows are not freed here: the tree keeps using them, and MakeCurrent changes their flags
    // through Items().
    m_tree.SetItems(rows);
    m_tree.RebuildVisibleList();
    m_tree.EnsureVisible(m_currentTopic, false);
}

void CExplorerForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect form{0, 0, w, h};
    WinSetBounds(m_hWnd, &form);
    // The buttons stand above the menu bar, which covers the extent's last rows.
    h = BottomAboveMenuBar(m_hWnd, h);
    // The minimum of 1 keeps the division below from dividing by zero.
    const i16 line = std::max<i16>(FntLineHeight(), 1);
    const i16 treeHeight = static_cast<i16>((h - 60 + line - 1) / line * line);
    const PalRect groups{5, 3, static_cast<i16>(w - 6), 12};
    const PalRect tree{5, 25, static_cast<i16>(w - 6), treeHeight};
    // On a display 240 wide, Show starts at x 188 and Close at x 6.
    const PalRect show{static_cast<i16>(w - 52), static_cast<i16>(h - 25), 46, 20};
    const PalRect close{static_cast<i16>(w - 234), static_cast<i16>(h - 25), 46, 20};
    FrmSetObjectBounds(m_hWnd, kExplorerGroupsID, &groups);
    FrmSetObjectBounds(m_hWnd, kExplorerTreeID, &tree);
    FrmSetObjectBounds(m_hWnd, kExplorerShowID, &show);
    FrmSetObjectBounds(m_hWnd, kExplorerCloseID, &close);
    m_tree.Update();
    // Asked after Update, when the tree has its new bounds; a bar that is not needed goes behind
    // its siblings.
    if (HWND bar = GetDlgItem(kExplorerTreeBarID))
        SetWindowPos(bar, m_tree.IsScrollable(kExplorerTreeBarID) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE);
    HidePopup();
    // The popup may use the space from y 20 to just above the buttons: with h 268 the button top
    // is 243 and the height 222, so the area ends at 242.
    const PalRect area{1, 20, static_cast<i16>(w - 2), static_cast<i16>(show.y - 1 - 20)};
    m_popup.SetPlacementBounds(&area);
    for (u16 id : {kExplorerGroupsID, kExplorerTreeID, kExplorerShowID, kExplorerCloseID})
        FrmShowObject(m_hWnd, id);
}

void CExplorerForm::OnClose() { FreeLists(); }

void CExplorerForm::HidePopup()
{
    m_popup.Hide();
    m_popup.GetTextView()->SetText(nullptr);
}

bool CExplorerForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case popSelectEvent: {
        const PopSelectData pick = PopSelectOf(event);
        if (pick.controlID != kExplorerGroupsID)
            return false;
        ChooseGroup(pick.selection);
        return true;
    }
    case treeListTapEvent: {
        const TreeListTap tap = ReadTreeListTap(*event);
        if (tap.gadgetID != kExplorerTreeID)
            return false;
        OnTreeTap(tap.position, tap.part);
        return true;
    }
    case textViewTapEvent: {
        if (ReadTextViewTap(*event).viewID != kExplorerPopupID)
            return false;
        HidePopup();
        return true;
    }
    case ctlSelectEvent:
        if (event->data.ctlSelect.controlID == kExplorerShowID) {
            Show();
            return true;
        }
        if (event->data.ctlSelect.controlID == kExplorerCloseID) {
            // Close does not close the form itself; it asks the host to let the user choose
            // another explorer database.
            m_host->PostChooseDatabase(kKindExplorer);
            return true;
        }
        return false;
    case menuEvent:
        if (event->data.menu.itemID != kExplorerAboutCommand)
            return false;
        m_host->ShowAboutBox();
        return true;
    default:
        return false;
    }
}

void CExplorerForm::ChooseGroup(i16 selection)
{
    // The combo reports -1 when nothing is selected, so negative values are turned away as well as
    // those past the list.
    if (selection < 0 || selection >= m_groupCount)
        return;
    // BuildTopicList takes its group from the preferences, so the pick is stored first. The topic
    // stored there may belong to the former group; if the new list lacks it, the first topic
    // becomes current.
    std::memcpy(GroupPreference(m_host->Prefs()), m_groups[selection].stored, 4);
    BuildTopicList();
    FrmUpdateForm(kExplorerFormID, frmRelayoutUpdateCode);
}

void CExplorerForm::OnTreeTap(u16 position, u16 part)
{
    if (position >= m_tree.VisibleCount())
        return;
    // A tap gives a position among the visible rows, while addresses and items are indexed by
    // topic, so it is converted and then checked against the topic count.
    const u16 row = m_tree.VisibleIndex(position);
    if (row >= m_topicCount)
        return;
    if (part == kTreePartFirstIcon) {
        ShowReferencesOf(row);
    } else if (part == kTreePartText) {
        // A tap on the text of the current topic works like pressing Show; on another topic it
        // just makes that one current. A tap on the icon opens the popup without changing the
        // current topic.
        if (row == m_currentTopic) {
            if (HWND show = GetDlgItem(kExplorerShowID))
                CtlHitControl(show);
            return;
        }
        MakeCurrent(row);
    }
}

void CExplorerForm::MakeCurrent(u16 row)
{
    TreeListItem* items = m_tree.Items();
    // Clearing the old mark before setting the new one keeps the row selected even when both are
    // the same. Both indexes must lie within the items; OnTreeTap checks the new one.
    items[m_currentTopic].flags &= static_cast<u8>(~kTreeItemSelected);
    items[row].flags |= kTreeItemSelected;
    m_currentTopic = row;
    std::memcpy(TopicPreference(m_host->Prefs()), m_topicAddresses[row], 4);
    m_tree.Draw();
}

void CExplorerForm::ShowReferencesOf(u16 row)
{
    const TextAddress address = TopicAddress(m_topicAddresses[row]);
    u8* list = static_cast<u8*>(Binding().GetReferenceList(address));
    if (!list)
        return;
    char* references = m_host->GetReferenceFormatter()->FormatList(m_host->GetMainBookTable(), list, true, true);
    MemBlockFree(list);
    if (!references)
        return;
    char* text = references;
    // A title cut in the tree is put in full before the references. If the title cannot be read or
    // the head not allocated, the references are shown alone.
    if (m_tree.IsTextCut(row)) {
        if (char* title = static_cast<char*>(Binding().GetTopicTitle(address))) {
            static const char kBreak[] = ":$\n";
            const char* bare = title;
            const u32 levels = SkipLevelMarks(&bare);
            // bare has moved past the tabs, so the bytes left in the block are fewer by that
            // number.
            const u32 titleLength = strnlen(bare, MemBlockSize(title) - levels);
            char* head = JoinTexts(bare, titleLength, kBreak, sizeof kBreak - 1);
            MemBlockFree(title);
            if (head) {
                // The head goes in without its last byte and the references with their whole
                // block. Both are freed after the join, and if it failed text is null and nothing
                // is shown.
                text = JoinTexts(head, MemBlockSize(head) - 1, references, MemBlockSize(references));
                MemBlockFree(head);
                MemBlockFree(references);
            }
        }
    }
    if (!text)
        return;
    PalRect icon{};
    m_tree.GetItemPartRect(&icon, row, kTreePartFirstIcon);
    // The text is freed here just when the popup did not take it.
    if (!m_popup.ShowAt(icon, text, kPopupNoAnchor))
        MemBlockFree(text);
}

void CExplorerForm::Show()
{
    // With no topics the stored address may name a topic that is not in the tree, so it is not
    // used.
    if (m_topicCount == 0)
        return;
    u8* list = static_cast<u8*>(Binding().GetReferenceList(TopicAddress(TopicPreference(m_host->Prefs()))));
    if (!list)
        return;
    if (m_host->GetReferenceFormatter()->IsListOutsideText(m_host->GetMainBookTable(), list)) {
        MemBlockFree(list);
        return;
    }
    // The list now belongs to GoToReferences, which frees it.
    GoToReferences(list);
}

void CExplorerForm::GoToReferences(u8* list)
{
    // The reader takes a copy of the list while it decodes the block.
    if (void* launch = NewPointerLaunchBlock(launchGotoReference, list, kExplorerCreator)) {
        m_host->EnterReaderMode(launch, true);
        MemBlockFree(launch);
    }
    // Freed last, since the launch block refers to the list while the reader is being entered;
    // this also covers the case where no block could be made.
    MemBlockFree(list);
}
