// The explorer form over the fake study host, a small topical module and a KJV Bible of two
// sections: the stored group found again or replaced, the rows' styles and visibility, and
// the reference popup.
#include <cstring>
#include <string>

#include "ExplorerTestModules.h"
#include "StudyFormFixture.h"

#include "PAL/textview/TextView.h"
#include "study/modules/ExplorerForm.h"

namespace {

using namespace explorer_test;

class ExplorerFormTest : public StudyFormFixture {
protected:
    void SetUp() override
    {
        StudyFormFixture::SetUp();
        Install("kjv.pdb", kReaderCreator, KjvBible(m_host->catalogue, m_host->versification));
        Install("topics.pdb", kExplorerCreator, Topics(m_host->versification));
    }

    // The Bible and the topics opened in the explorer mode and the form made on its load event.
    CExplorerForm* OpenForm()
    {
        SelectionRecord selection{};
        selection.bible = kKjv;
        selection.explorer = kTopics;
        CPALForm* form = StartMode(kProductExplorer, selection, kExplorerFormID,
                                   [this] { return new CExplorerFormPpc(*m_host); });
        EXPECT_TRUE(m_host->Explorer().IsBound());
        return static_cast<CExplorerForm*>(form);
    }

    u8* Group() { return m_host->Prefs().explorerState; }
};

TEST_F(ExplorerFormTest, AStoredGroupThatIsGoneGivesTheFirst)
{
    const u8 gone[4] = {0x01, 0x00, 0x00, 0x00};
    std::memcpy(Group(), gone, 4);
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GroupCount(), 2);
    EXPECT_STREQ(form->Groups()[0].title, "Aaron");
    EXPECT_EQ(std::memcmp(Group(), form->Groups()[0].stored, 4), 0);
    EXPECT_EQ(form->TopicCount(), 6);
    EXPECT_EQ(form->CurrentTopic(), 0);

    HWND combo = form->GetDlgItem(kExplorerGroupsID);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    char16_t title[40] = {};
    GetWindowTextW(form->m_hWnd, title, 40);
    EXPECT_EQ(std::u16string(title), u"Explorer Test Topics");

    // The second group picked in the popup list: its topics, and its address stored.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(form->m_hWnd, WM_COMMAND, MAKEWPARAM(kExplorerGroupsID, CBN_SELCHANGE), static_cast<LPARAM>(combo.id()));
    EXPECT_EQ(form->TopicCount(), 1);
    EXPECT_EQ(std::memcmp(Group(), form->Groups()[1].stored, 4), 0);
    // Found again when the form fills its lists anew.
    form->FillGroups();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ExplorerFormTest, RowsShowTheirTopicsKind)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    const TreeListItem* rows = form->Tree().Items();
    ASSERT_EQ(form->Tree().ItemCount(), 6);
    EXPECT_STREQ(rows[0].text, "Consecrated priest");
    EXPECT_EQ(rows[0].style, 0);
    EXPECT_EQ(rows[0].flags, kTreeItemShown | kTreeItemSelected);
    EXPECT_EQ(std::string(rows[2].text), kLongTitle.substr(0, 63));
    // References only in a section the Bible lacks: no row to show.
    EXPECT_EQ(rows[3].flags & kTreeItemShown, 0);
    // No references: bold, and shown.
    EXPECT_EQ(rows[4].style, 1);
    EXPECT_EQ(rows[4].flags & kTreeItemShown, kTreeItemShown);
    // A title's leading tab is its nesting level.
    EXPECT_STREQ(rows[5].text, "Nested under it");
    EXPECT_EQ(rows[5].level, 1);
    EXPECT_EQ(rows[0].level, 0);
    EXPECT_EQ(form->Tree().VisibleCount(), 5);
}

TEST_F(ExplorerFormTest, TheIconShowsTheReferencesAndACutTitleInFull)
{
    CExplorerForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    form->UpdateAll();
    Tap(form, 1, kTreePartFirstIcon);
    ASSERT_TRUE(form->Popup().IsVisible());
    char text[200] = {};
    form->Popup().GetTextView()->CopyText(text, 0, sizeof text - 1);
    EXPECT_STREQ(text, "Numbers 20:28; 33:38");

    ASSERT_TRUE(form->Tree().IsTextCut(2));
    Tap(form, 2, kTreePartFirstIcon);
    std::memset(text, 0, sizeof text);
    form->Popup().GetTextView()->CopyText(text, 0, sizeof text - 1);
    EXPECT_EQ(std::string(text), kLongTitle + ":$\nNumbers 17:8");

    PalEvent tap = MakeTextViewTapEvent({kExplorerPopupID, 0, 0});
    form->DispatchEvent(&tap);
    EXPECT_FALSE(form->Popup().IsVisible());
}

}  // namespace
