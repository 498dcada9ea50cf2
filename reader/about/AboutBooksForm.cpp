// The About Books form: the modules collected at open, the article titles split from a
// module's information record, the menu of modules and the article view's layout.
#include "reader/about/AboutBooksForm.h"

#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/MenuServices.h"
#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/forms/LayoutForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/formatters/SheetStyle.h"
#include "content/modules/ContentModule.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "reader/about/AboutBox.h"

namespace {

constexpr u16 kArticleSheet = 3;
constexpr u16 kArticleLetterCount = 7;
// A name of at most 23 characters after "About " makes 29, which with the NUL fits the 32 bytes of
// m_title.
constexpr u16 kTitleNameLength = 23;
constexpr u16 kMenuNameLength = 24;

// In concordance mode only the concordance's own modules qualify; in every other mode any of the
// four creators below does.
bool IsAboutCreator(u32 creator, u32 mode)
{
    if (mode == kProductConcordance)
        return creator == kConcordanceCreator;
    return creator == kReaderCreator || creator == kCommentaryCreator || creator == kLexiconCreator ||
           creator == kDictionaryCreator;
}

// The whole text is fetched only to learn whether there is one, and its block is given back at
// once; ShowModule fetches it again for the module it shows.
bool HasInfoSection(const CContentModule* module)
{
    void* info = module->GetInfoText();
    MemBlockFree(info);
    return info != nullptr;
}

}  // namespace

// Walks from string to string and succeeds only on reaching an empty string inside the block. The
// six bytes of "Ab", "C" and the closing empty string are visited at 0, 3 and 5 and give 2; with a
// size of 5 the walk reaches the end first and gives 0.
u16 CountStringList(const char* list, u32 size)
{
    if (!list)
        return 0;
    u32 count = 0, at = 0;
    for (;;) {
        if (at >= size)
            return 0;  // no empty string before the block's end
        const std::size_t length = strnlen(list + at, size - at);
        // strnlen gives all the remaining bytes when it meets no NUL, so the sum equals size
        // exactly when the string is cut off by the block's end.
        if (at + length >= size)
            return 0;
        if (length == 0)
            return static_cast<u16>(count);
        at += static_cast<u32>(length) + 1;
        // The count is kept in 32 bits so that the 65536th string is noticed here, before the cast
        // to u16 could wrap it to 0.
        if (++count > 0xFFFF)
            return 0;
    }
}

u16 SplitStringList(const char* list, u32 size, char*** out)
{
    *out = nullptr;
    // This check has to come first: the strlen calls below have no bound of their own and rely on
    // each string having its NUL inside the block.
    const u16 count = CountStringList(list, size);
    if (count == 0)
        return 0;
    auto** strings = static_cast<char**>(MemBlockNew(count * sizeof(char*)));
    if (!strings)
        return 0;
    u32 at = 0;
    for (u32 i = 0; i < count; ++i) {
        // Only the array is new. Its entries point into the list, so they must not be freed one by
        // one, nor used after the list is released.
        strings[i] = const_cast<char*>(list + at);
        at += static_cast<u32>(std::strlen(list + at)) + 1;
    }
    *out = strings;
    return count;
}

// The result points at m_currentStyle, which the next call overwrites, so it holds for one letter
// at a time. 'c' takes entry 2, 'z' entry 0, and a sheet entry that cannot be loaded gives a
// default TextStyle.
const u8* CAboutArticleStyles::StyleForLetter(u8 letter, u16*, u16)
{
    const bool known = letter >= 'a' && letter < 'a' + kArticleLetterCount;
    if (!LoadSheetStyle(kArticleSheet, known ? static_cast<u16>(letter - 'a') : 0, true, &m_currentStyle))
        m_currentStyle.style = TextStyle{};
    return reinterpret_cast<const u8*>(&m_currentStyle);
}

CAboutBooksForm::CAboutBooksForm(CSourceHost& host, CInputPanelWatcher* watcher)
    : CPALForm(kAboutBooksFormID),
      m_host(host),
      m_watcher(watcher),
      m_view(this, kAboutArticleView, kAboutArticleScrollBar, 10)
{
    // m_styles is declared after m_view and is therefore built after it, so it is handed over here
    // and not in the initialiser list.
    m_view.SetFormatter(&m_styles);
    if (m_watcher)
        m_watcher->RegisterForm(this);
}

CAboutBooksForm::~CAboutBooksForm()
{
    ReleaseInfo();
    if (m_watcher)
        m_watcher->UnregisterForm(this);
}

// Both blocks go together because the pointers in m_titles lead into m_info. Clearing the fields
// lets ShowModule, OnClose and the destructor each call this without freeing a block twice.
void CAboutBooksForm::ReleaseInfo()
{
    MemBlockFree(m_titles);
    m_titles = nullptr;
    m_titleCount = 0;
    MemBlockFree(m_info);
    m_info = nullptr;
}

void CAboutBooksForm::OnOpen()
{
    OpenDatabaseCache* cache = m_host.GetOpenDatabases();
    const u32 mode = m_host.GetProductMode();
    // The list is gathered afresh at each open. A module's position in it is the index that
    // m_current and the menu commands stand for.
    m_modules.Resize(0);
    if (cache) {
        for (u32 kind = 0; kind < kModuleKindCount; ++kind) {
            for (const CacheEntry& entry : cache->List(static_cast<ModuleKindList>(kind))) {
                CContentModule* module = entry.module;
                // HasInfoSection stands last because it loads the text; modules of other creators
                // are dropped before that cost.
                if (module && module->Database() && IsAboutCreator(module->Database()->Identity().creator, mode) &&
                    HasInfoSection(module))
                    m_modules.Append(module);
            }
        }
    }
    if (m_modules.Count() > 0)
        ShowModule(0);
    CPALForm::OnOpen();
}

void CAboutBooksForm::OnClose()
{
    m_view.SetText(nullptr);
    ReleaseInfo();
    // The list only borrows the cache's modules, so emptying it frees none of them.
    m_modules.Resize(0);
    CPALForm::OnClose();
}

void CAboutBooksForm::DisplayName(u16 index, char* out, u16 size) const
{
    // The name is empty from the start, so each early return leaves a valid string; `size` must be
    // at least 1.
    out[0] = 0;
    const BookInfoTables* catalogue = m_host.GetCatalogue();
    const CContentModule* module = index < m_modules.Count() ? m_modules[index] : nullptr;
    if (!catalogue || !module || !module->Database())
        return;
    const DatabaseIdentity& identity = module->Database()->Identity();
    catalogue->GetDisplayName(identity.creator, identity.type, out, size);
}

void CAboutBooksForm::ShowModule(u16 index)
{
    if (index >= m_modules.Count())
        return;
    // The old text and titles must go before m_info is overwritten. This also sets the count to 0,
    // which is what remains if the new module has no text.
    ReleaseInfo();
    m_current = index;
    m_info = m_modules[index]->GetInfoText();
    if (m_info)
        m_titleCount = SplitStringList(static_cast<const char*>(m_info), MemBlockSize(m_info), &m_titles);
    HWND list = GetDlgItem(kAboutArticleList);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (u16 i = 0; i < m_titleCount; ++i) {
        const std::u16string title = WidenText(m_titles[i]);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, m_titleCount ? 0 : static_cast<WPARAM>(-1), 0);
    // CB_SETCURSEL sends no selection change of its own, so the first article has to be shown from
    // here.
    ShowArticle();
}

void CAboutBooksForm::ShowArticle()
{
    const auto selection = static_cast<i16>(SendMessageW(GetDlgItem(kAboutArticleList), CB_GETCURSEL, 0, 0));
    // Only an article the list names: a module whose list was refused shows nothing.
    void* article = selection >= 0 && selection < m_titleCount && m_current < m_modules.Count()
                        ? m_modules[m_current]->GetInfoRecord(static_cast<u16>(selection))
                        : nullptr;
    // When the view does not take the text, the record's block is still this method's to free.
    if (!m_view.SetText(article))
        MemBlockFree(article);
    char name[kTitleNameLength + 1];
    DisplayName(m_current, name, sizeof name);
    std::strcpy(m_title, "About ");
    // The limit leaves room for the NUL that strncat adds: 32 - 6 - 1 = 25 characters at most
    // after "About ".
    std::strncat(m_title, name, sizeof m_title - std::strlen(m_title) - 1);
    FrmCopyTitle(m_hWnd, m_title);
    // OnUpdate places the scroll bar by the height of the text, so a new article needs a new
    // layout.
    FrmUpdateForm(kAboutBooksFormID, frmRelayoutUpdateCode);
}

void CAboutBooksForm::OnMenuOpen()
{
    const u32 count = m_modules.Count() < kAboutModuleItemLimit ? m_modules.Count() : kAboutModuleItemLimit;
    if (count == 1)
        return;
    MenuAddItem(kAboutProgramCommand, kAboutModuleSeparator, 0, "-");
    // Each item is placed against the one added before it, starting from the separator, so three
    // modules read 1805, 1804, 1803 from the top down.
    u16 before = kAboutModuleSeparator;
    for (u16 k = 0; k < count; ++k) {
        char name[kMenuNameLength + 1];
        DisplayName(k, name, sizeof name);
        const auto id = static_cast<u16>(kFirstAboutModuleCommand + k);
        MenuAddItem(before, id, 0, name);
        before = id;
    }
    if (m_modules.Count() > kAboutModuleItemLimit)
        MenuAddItem(before, kFirstAboutModuleCommand + kAboutModuleItemLimit, 0, "...");
}

bool CAboutBooksForm::PreHandleEvent(PalEvent* event)
{
    if (event->eType != menuEvent)
        return false;
    const u16 command = event->data.menu.itemID;
    if (command == kAboutProgramCommand) {
        ShowAboutBox(m_host.GetProductMode(), m_watcher);
        return true;
    }
    // Undoes the numbering of OnMenuOpen: command 1805 is 1805 - 1803 = module 2.
    if (command >= kFirstAboutModuleCommand && command < kFirstAboutModuleCommand + m_modules.Count()) {
        const auto index = static_cast<u16>(command - kFirstAboutModuleCommand);
        // Choosing the module already shown counts as handled but reloads nothing, so the article
        // picked in its list stays.
        if (index != m_current)
            ShowModule(index);
        return true;
    }
    return false;
}

bool CAboutBooksForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case menuOpenEvent:
        // The form's ID travels in the frmOpen part of the event data, where OnInitDialog puts it;
        // both must use the same member.
        if (event->data.frmOpen.formID != kAboutBooksFormID)
            return false;
        OnMenuOpen();
        return true;
    case popSelectEvent: {
        const PopSelectData choice = PopSelectOf(event);
        if (choice.controlID != kAboutArticleListEvent)
            return false;
        // Picking the same article again is consumed without fetching its record a second time.
        if (choice.selection != choice.priorSelection)
            ShowArticle();
        return true;
    }
    default:
        return false;
    }
}

void CAboutBooksForm::OnUpdate()
{
    const PalRect whole = FitFormToDisplay(m_hWnd);
    const i16 w = whole.width;
    const i16 h = BottomAboveMenuBar(m_hWnd, whole.height);
    const PalRect list{5, 5, static_cast<i16>(w - 10), 20};
    // The view starts at 30 and ends at h - 34, 9 above the Close button. With h = 268 it is 204
    // high and ends at 234, and the button runs from 243 to 263.
    const PalRect view{5, 30, static_cast<i16>(w - 10), static_cast<i16>(h - 64)};
    const PalRect close{static_cast<i16>((w - 46) / 2), static_cast<i16>(h - 25), 46, 20};
    FrmSetObjectBounds(m_hWnd, kAboutArticleList, &list);
    m_view.SetBounds(m_hWnd, &view);
    FrmSetObjectBounds(m_hWnd, kAboutBooksClose, &close);
    // The scroll bar is left out here, since its place depends on the text's height, read after
    // the view's update below.
    for (u16 id : {kAboutArticleList, kAboutArticleView, kAboutBooksClose})
        FrmShowObject(m_hWnd, id);
    m_view.Update();
    const bool scrolls = m_view.TotalHeight() > static_cast<u16>(view.height);
    // The bar is not hidden but moved in the stacking order: to the top when the text is taller
    // than the view, to the bottom when it fits. The flags make the zero position and size
    // ignored.
    if (HWND bar = GetDlgItem(kAboutArticleScrollBar))
        SetWindowPos(bar, scrolls ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CPALForm::OnUpdate();
}

CAboutBooksFormPpc::CAboutBooksFormPpc(CSourceHost& host, CInputPanelWatcher* watcher)
    : CPpcForm(host, watcher)
{
}

// Queues a menu-open event for the form itself, which HandleEvent answers by adding the module
// items. It is queued and not called directly, so the items are added when the event is taken from
// the queue, after this method has returned.
BOOL CAboutBooksFormPpc::OnInitDialog()
{
    const BOOL result = CPpcForm::OnInitDialog();
    PalEvent opened;
    opened.eType = menuOpenEvent;
    opened.data.frmOpen.formID = kAboutBooksFormID;
    EvtAddEventToQueue(&opened);
    return result;
}

void ShowAboutBooks(CSourceHost& host, CInputPanelWatcher* watcher)
{
    // The form lives on the stack for the modal run; its destructor then releases the text and
    // unregisters it from the watcher.
    CAboutBooksFormPpc form(host, watcher);
    form.RunModal();
}
