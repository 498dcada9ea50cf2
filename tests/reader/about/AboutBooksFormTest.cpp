// About Books over commentaries opened through the application's cache: the module items of its
// menu in order with "..." past ten, the articles of the module chosen, a list refused when its
// end lies outside its record, and the splitting of a title list.
#include "ReaderTestApp.h"

#include <string>
#include <vector>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/MenuServices.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/sources/OpenDatabaseCache.h"
#include "host/win/WinUser.h"
#include "reader/about/AboutBooksForm.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/TypeCodeOption.h"

namespace {

// Checks the title list functions on raw bytes, then runs the About Books form over commentary
// modules built on the spot. OpenCommentaries builds each module, writes it to disk and opens it
// through the application's cache, from which the form gets its modules. RunAboutBooks then starts
// the form by a menu command and carries out the test's steps while that command is still running,
// ending with Close. The modules stay open until they are released, in TearDown or by the test
// itself.
ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }

TEST(SplitStringList, CountsTheStringsBeforeTheEmptyOneAndRefusesAListThatRunsOut)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, so "One\0Two\0\0" is 9 bytes long. The 8-byte
    // "One\0Two\0" must count 0: std::string keeps another zero just past its size, and a reader
    // that went one byte too far would take it for the ending empty string and count 2.
    struct Case {
        const char* what;
        std::string bytes;
        u16 count;
    } cases[] = {
        {"two titles", "One\0Two\0\0"s, 2},
        {"bytes after the end are not looked at", "One\0\0Two"s, 1},
        {"only the ending empty string", "\0"s, 0},
        {"no empty string before the record's end", "One\0Two\0"s, 0},
        {"a title cut by the record's end", "One\0Tw"s, 0},
        {"an empty record", ""s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a non-null value, so a null afterwards shows that SplitStringList set it
        // itself.
        char** titles = reinterpret_cast<char**>(1);
        const u16 count = SplitStringList(c.bytes.data(), static_cast<u32>(c.bytes.size()), &titles);
        EXPECT_EQ(count, c.count);
        // Counting alone must agree with splitting, including the 0 for a list that runs out.
        EXPECT_EQ(CountStringList(c.bytes.data(), static_cast<u32>(c.bytes.size())), c.count);
        EXPECT_EQ(titles == nullptr, c.count == 0);
        if (count >= 1) {
            EXPECT_STREQ(titles[0], "One");
        }
        if (count == 2) {
            EXPECT_STREQ(titles[1], "Two");
        }
        // Runs for the null of the zero-count cases as well as for a real array.
        MemBlockFree(titles);
    }
}

// Catalogue commentary parts, so that each has a display name of its own.
constexpr const char* kCommentaryTypes[] = {"MHC1", "MHC2", "FBN1", "FBN2", "EXP1", "EXP2",
                                            "EXP3", "EXP4", "EXP5", "EXP6", "NOB1"};

struct MenuRow {
    UINT id;
    std::u16string text;
};

// Reads the first drop-down of the active menu from top to bottom. A separator becomes a row with
// its id and an empty text.
std::vector<MenuRow> ActiveMenuRows()
{
    std::vector<MenuRow> rows;
    HMENU menu = MenuGetActiveMenu();
    HMENU items = GetSubMenu(menu, 0);
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
        char16_t text[64] = {};
        MENUITEMINFOW info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        // On input cch is the size of the buffer, and the call replaces it with the length of the
        // text, so it is set afresh for each item.
        info.cch = 64;
        // TRUE makes i a position rather than a command id.
        GetMenuItemInfoW(items, static_cast<UINT>(i), TRUE, &info);
        rows.push_back({info.wID, text});
    }
    return rows;
}

std::string ViewText(CAboutBooksForm& form)
{
    const u8* text = form.View().Text();
    // A view without text gives an empty string, because a std::string must not be built from
    // null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Keeps the modules a test has opened in m_modules, so that each Open is matched by one Release.
class AboutBooksFormTest : public NavigationFormTest {
protected:
    void TearDown() override
    {
        // Goes through app, so it comes before the base class takes down its own set-up.
        for (CContentModule* module : m_modules)
            app->GetOpenDatabases()->Release(module);
        m_modules.clear();
        NavigationFormTest::TearDown();
    }

    // Commentary k carries the articles "Preface k" and "Sources k".
    void OpenCommentaries(std::size_t count, bool brokenTitles = false)
    {
        // Takes its types from kCommentaryTypes, so count may be at most 11. Modules are opened in
        // order of k, and the tests rely on that: module 0 in the form is commentary 0. A failed
        // assertion leaves this function but not the test that called it.
        for (std::size_t k = 0; k < count; ++k) {
            const std::string n = std::to_string(k);
            ArticleModuleIdentity identity;
            identity.name = std::string("Commentary ") + n;
            identity.type = CodeOfText(kCommentaryTypes[k]);
            identity.version = 125;
            identity.about = {{Bytes("Preface " + n), Bytes("$aPreface of " + n)},
                              {Bytes("Sources " + n), Bytes("$bSources of " + n)}};
            PdbContents contents;
            std::string error;
            ASSERT_TRUE(BuildCommentaryModule(identity, {{0, 0, Bytes("In the beginning")}}, CompressorOptions{},
                                              &contents, &error))
                << error;
            // The title list without the empty string that ends it.
            if (brokenTitles)
                contents.records[2].pop_back();
            // By now a broken list has lost its last byte, its ending zero, so its titles are
            // whole but nothing closes the list.
            const std::string file = "c" + n + ".pdb";
            ASSERT_TRUE(WritePdbFile(root / "My Documents" / "Orvane" / file, contents));
            DatabaseListEntry entry{};
            entry.identity.creator = kCommentaryCreator;
            entry.identity.type = identity.type;
            // This is the device's path to the file just written under root; for k = 0 both end in
            // c0.pdb.
            ASSERT_TRUE(SetIdentityPath(&entry.identity, ("\\My Documents\\Orvane\\" + file).c_str()));
            entry.version = 125;
            CContentModule* module = app->GetOpenDatabases()->Open(&entry);
            ASSERT_NE(module, nullptr) << file;
            m_modules.push_back(module);
        }
    }

    static std::u16string Name(std::size_t k, u16 size)
    {
        // The size passed in must not exceed these 32 bytes. The tests use 25 for a menu item and
        // 24 for the form's title.
        char name[32] = {};
        CReaderApp* reader = TheReaderApp();
        reader->GetCatalogue()->GetDisplayName(kCommentaryCreator, CodeOfText(kCommentaryTypes[k]), name, size);
        return WidenText(name);
    }

    // Runs About Books by its command with the steps inside its run, which end with its Close.
    void RunAboutBooks(u16 command, std::vector<std::function<void(CAboutBooksForm&)>> steps)
    {
        std::vector<std::function<void()>> run;
        // Each step looks the form up when it runs, since the form does not exist until the
        // command below has opened it.
        for (auto& step : steps)
            run.push_back([step] { step(*dynamic_cast<CAboutBooksForm*>(CWnd::FromHandlePermanent(FrmGetActiveForm()))); });
        // Close is a step of its own, so it still runs when an assertion leaves a test's step
        // early. Without it the form would stay open and the command would not return.
        run.push_back([] { CtlHitControl(GetDlgItem(FrmGetActiveForm(), kAboutBooksClose)); });
        // Set after RunMenuCommand returns, so it shows that the form really closed.
        bool ended = false;
        CPALForm watchdogTarget(0);
        RunSteps(watchdogTarget, run, [&] {
            EXPECT_TRUE(app->RunMenuCommand(command));
            ended = true;
        });
        EXPECT_TRUE(ended);
    }

    std::vector<CContentModule*> m_modules;
};

TEST_F(AboutBooksFormTest, TheMenuListsTenModulesInReverseAndDotsThatShowTheEleventh)
{
    OpenCommentaries(11);
    RunAboutBooks(1011, {
        [&](CAboutBooksForm& form) {
            EXPECT_EQ(form.ModuleCount(), 11u);
            // Thirteen rows in all: the dots, ten modules, the separator and the program's own
            // item.
            std::vector<MenuRow> expected{{1813, u"..."}};
            // Counts k down from 9 to 0, so the ids run from 1812 for the tenth module to 1803 for
            // the first.
            for (std::size_t k = 10; k-- > 0;)
                expected.push_back({static_cast<UINT>(1803 + k), Name(k, 25)});
            expected.push_back({1802, u""});
            expected.push_back({1801, u"About Lumera"});
            const std::vector<MenuRow> rows = ActiveMenuRows();
            ASSERT_EQ(rows.size(), expected.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].id, expected[i].id) << i;
                EXPECT_EQ(rows[i].text, expected[i].text) << i;
            }
            // The first module's first article is shown at open.
            EXPECT_EQ(form.CurrentModule(), 0);
            EXPECT_EQ(ViewText(form).substr(0, 2), "$a");
            EXPECT_NE(ViewText(form).find("Preface of 0"), std::string::npos);
        },
        [](CAboutBooksForm& form) {
            PalEvent pick;
            pick.eType = menuEvent;
            // The dots carry the id after the tenth module's 1812, and 1813 - 1803 = 10 is the
            // index of the eleventh module, which the next step expects.
            pick.data.menu.itemID = 1813;
            EXPECT_TRUE(form.DispatchEvent(&pick));
        },
        [&](CAboutBooksForm& form) {
            EXPECT_EQ(form.CurrentModule(), 10);
            EXPECT_EQ(form.TitleCount(), 2);
            EXPECT_NE(ViewText(form).find("Preface of 10"), std::string::npos);
            EXPECT_EQ(WidenText(form.Title()), u"About " + Name(10, 24));
            // The list's second title: its article.
            HWND list = GetDlgItem(form.m_hWnd, kAboutArticleList);
            char16_t title[32] = {};
            SendMessageW(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(title));
            EXPECT_EQ(std::u16string(title), u"Sources 10");
            // CB_SETCURSEL sends no notification to the parent, so the CBN_SELCHANGE a user's
            // choice would cause is sent by hand below.
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            SendMessageW(form.m_hWnd, WM_COMMAND, MAKEWPARAM(kAboutArticleList, CBN_SELCHANGE),
                         static_cast<LPARAM>(list.id()));
            EXPECT_NE(ViewText(form).find("Sources of 10"), std::string::npos);
        },
    });
}

TEST_F(AboutBooksFormTest, OneModuleAddsNoItemsAndNoneLeavesTheSeparatorAboveTheProgramItem)
{
    // A lone module is shown without an item to choose it, so the separator goes too. With two,
    // the later one comes first: 1804, then 1803.
    struct Case {
        std::size_t modules;
        std::vector<UINT> ids;
    } cases[] = {
        {0, {1802, 1801}},
        {1, {1801}},
        {2, {1804, 1803, 1802, 1801}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modules);
        OpenCommentaries(c.modules);
        RunAboutBooks(1905, {[&](CAboutBooksForm& form) {
                          std::vector<UINT> ids;
                          for (const MenuRow& row : ActiveMenuRows())
                              ids.push_back(row.id);
                          EXPECT_EQ(ids, c.ids);
                          EXPECT_EQ(form.TitleCount(), c.modules ? 2 : 0);
                      }});
        // Released here rather than left to TearDown, so that the next round finds just its own
        // modules in the cache. Clearing the vector keeps TearDown from releasing them again.
        for (CContentModule* module : m_modules)
            app->GetOpenDatabases()->Release(module);
        m_modules.clear();
    }
}

TEST_F(AboutBooksFormTest, OnlyConcordancesAreListedInTheConcordanceMode)
{
    OpenCommentaries(2);
    // Set before the form opens. Both commentaries stay open in the cache, yet the form must count
    // none of them.
    app->SetMode(kProductConcordance);
    RunAboutBooks(1905, {[](CAboutBooksForm& form) {
                      EXPECT_EQ(form.ModuleCount(), 0u);
                      EXPECT_EQ(ViewText(form), "");
                  }});
}

TEST_F(AboutBooksFormTest, ATitleListThatRunsOutOfItsRecordShowsNoArticle)
{
    OpenCommentaries(1, true);
    RunAboutBooks(1011, {[](CAboutBooksForm& form) {
                      // The module itself still counts as open; just its titles are refused,
                      // leaving the article list and the view empty.
                      EXPECT_EQ(form.ModuleCount(), 1u);
                      EXPECT_EQ(form.TitleCount(), 0);
                      EXPECT_EQ(SendMessageW(GetDlgItem(form.m_hWnd, kAboutArticleList), CB_GETCOUNT, 0, 0), 0);
                      EXPECT_EQ(ViewText(form), "");
                  }});
}

}  // namespace
