// About Books: the articles that the open modules carry about themselves. The menu picks a
// module, the drop-down list one of its articles, and the view shows it in the article styles.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/system/GrowArray.h"
#include "PAL/textview/RegionTextView.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "PAL/forms/PpcForm.h"
#include "resources/bible/about_ids.h"

class CContentModule;
class CInputPanelWatcher;
class CSourceHost;

constexpr u16 kAboutBooksFormID = 1800;
constexpr u16 kAboutArticleList = 1801;
constexpr u16 kAboutArticleListEvent = 1802;  // the control a choice in the list arrives as
constexpr u16 kAboutArticleView = 1803;
constexpr u16 kAboutArticleScrollBar = 1804;
constexpr u16 kAboutBooksClose = 1805;
constexpr u16 kAboutBooksMenu = IDR_MENU_ABOUT_BOOKS;
constexpr u16 kAboutBooksMenuBar = 1806;
constexpr u16 kAboutProgramCommand = IDM_ABOUT_PROGRAM;
constexpr u16 kAboutModuleSeparator = 1802;
constexpr u16 kFirstAboutModuleCommand = 1803;
constexpr u16 kAboutModuleItemLimit = 10;

// The number of strings of a list ended by an empty string, within the block's size; 0 for a
// list whose end lies outside the block, or that holds more than 65535 strings.
u16 CountStringList(const char* list, u32 size);
// The strings of such a list: a new MemBlock of pointers into the list, and their count. A list
// that CountStringList refuses gets 0 and no array, as does an empty one.
u16 SplitStringList(const char* list, u32 size, char*** out);

// Letters a to g take entries 0 to 6 of the article sheet, any other letter entry 0; the
// bold and colour display preferences apply to each.
class CAboutArticleStyles : public CSimpleStyleFormatter {
public:
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
};

class CAboutBooksForm : public CPALForm {
public:
    // The host's open modules, catalogue and product mode; the form registers with the watcher
    // when there is one.
    CAboutBooksForm(CSourceHost& host, CInputPanelWatcher* watcher);
    ~CAboutBooksForm() override;

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool PreHandleEvent(PalEvent* event) override;
    bool HandleEvent(PalEvent* event) override;

    void ShowModule(u16 index);
    void ShowArticle();
    // The module items above the separator, in reverse order, and "..." past the tenth.
    void OnMenuOpen();

    u32 ModuleCount() const { return m_modules.Count(); }
    u16 CurrentModule() const { return m_current; }
    u16 TitleCount() const { return m_titleCount; }
    const char* Title() const { return m_title; }
    CControlTextView& View() { return m_view; }

private:
    void ReleaseInfo();
    // The catalogue's name of the module, cut to fit `size` bytes with its NUL.
    void DisplayName(u16 index, char* out, u16 size) const;

    CSourceHost& m_host;
    CInputPanelWatcher* m_watcher;
    CControlTextView m_view;
    CAboutArticleStyles m_styles;
    GrowArray<CContentModule*> m_modules{10};
    void* m_info = nullptr;
    char** m_titles = nullptr;
    u16 m_titleCount = 0;
    u16 m_current = 0;
    char m_title[32] = {};
};

// The menu bar with menu 1800, and the list's selection change as the form's event.
class CAboutBooksFormPpc
    : public CPpcForm<CAboutBooksForm, PpcFormOptions{.barID = kAboutBooksMenuBar, .menuID = kAboutBooksMenu,
                                                      .comboID = kAboutArticleList,
                                                      .comboEventID = kAboutArticleListEvent}> {
public:
    CAboutBooksFormPpc(CSourceHost& host, CInputPanelWatcher* watcher);
    BOOL OnInitDialog() override;
};

void ShowAboutBooks(CSourceHost& host, CInputPanelWatcher* watcher);
