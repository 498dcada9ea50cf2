// Form 2900, the explorer mode's main form: a popup list of the bound explorer module's topic
// groups, a tree of the current group's topics, a popup of a topic's references, Show to read
// them in the reader and Close to choose another explorer database. The current group and
// topic are kept only in the preference record, as the module's own addresses.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/TreeListGadget.h"
#include "PAL/textview/PopupTextWindow.h"
#include "content/formatters/ExplorerStyleFormatter.h"
#include "resources/bible/explorer_ids.h"
#include "study/modules/ExplorerEntries.h"

class CStudyHost;
class ExplorerBinding;

constexpr u16 kExplorerShowID = 2901;
constexpr u16 kExplorerCloseID = 2902;
constexpr u16 kExplorerGroupListID = 2903;
constexpr u16 kExplorerGroupsID = 2904;
constexpr u16 kExplorerTreeBarID = 2905;
constexpr u16 kExplorerTreeID = 2906;
constexpr u16 kExplorerPopupID = 2907;
constexpr u16 kExplorerPopupBarID = 2908;
constexpr u16 kExplorerMenuID = IDR_MENU_EXPLORER;
constexpr u16 kExplorerOptionsMenuID = IDR_MENU_EXPLORER_OPTIONS;
constexpr u16 kExplorerAboutCommand = IDM_EXPLORER_ABOUT;
constexpr u16 kExplorerTopicIcon = 1278;

class CExplorerForm : public CPALForm {
public:
    explicit CExplorerForm(CStudyHost& host);
    ~CExplorerForm() override;

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    bool FillGroups();
    void BuildTopicList();
    void Show();
    void GoToReferences(u8* list);
    void ChooseGroup(i16 selection);

    CTreeListGadget& Tree() { return m_tree; }
    CControlPopup& Popup() { return m_popup; }
    u16 GroupCount() const { return m_groupCount; }
    const ExplorerEntry* Groups() const { return m_groups; }
    u16 TopicCount() const { return m_topicCount; }
    u16 CurrentTopic() const { return m_currentTopic; }

protected:
    void OnTreeTap(u16 position, u16 part);
    void ShowReferencesOf(u16 row);
    void MakeCurrent(u16 row);
    void HidePopup();
    void FreeLists();
    const ExplorerBinding& Binding() const;

    CStudyHost* m_host;
    CTreeListGadget m_tree;
    CControlPopup m_popup;
    CExplorerStyleFormatter m_formatter;
    char m_title[64] = "Explorer";
    u16 m_groupCount = 0;
    void* m_groupList = nullptr;         // the copy the entries' titles point into
    ExplorerEntry* m_groups = nullptr;
    u16 m_topicCount = 0;
    u8 (*m_topicAddresses)[4] = nullptr;  // as stored
    u16 m_currentTopic = 0;
};

// The Pocket PC form: the "Explorer" menu with the Options submenu appended, a group picked
// in the popup list dispatched at once, and the shell's OK as Close.
class CExplorerFormPpc : public CExplorerForm {
public:
    explicit CExplorerFormPpc(CStudyHost& host);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CMenuBar m_menuBar;
};

// What the application does when form 2900 is loaded: the form, made modeless and deleting
// itself when closed; false when it could not be made.
bool CreateExplorerForm(CStudyHost& host);
