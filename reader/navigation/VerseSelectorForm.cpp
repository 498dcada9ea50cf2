// The Select Book form: the step and page from the selection, the layout, the refresh of both
// bars, and the taps that move from book to chapter to verse.
#include "reader/navigation/VerseSelectorForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "host/win/controls/CommandBar.h"
#include "reader/common/ReaderIds.h"
#include "reader/navigation/VerseSelectorHost.h"

namespace {

// The column range is passed to the grid at construction and again on each layout.
constexpr u16 kMinColumns = 6;
constexpr u16 kMaxColumns = 8;
// Indexes 0 to 99 fall on page 0 and those from 100 on page 1, so the two pages reach 200 numbers.
constexpr u16 kNumbersPerPage = 100;
constexpr u32 kWhite = 0xFFFFFF;
// Indexed by the mode, so the order must follow VerseSelectorMode.
const char* const kTitles[] = {"Select Book", "Select Chapter", "Select Verse"};

}  // namespace

CVerseSelectorForm::CVerseSelectorForm(CVerseSelectorHost& host)
    : CPALForm(kVerseSelectorFormID),
      m_host(&host),
      m_currentBar(this, kCurrentVerseBarID),
      m_grid(this, kSelectorGridID, kMinColumns, kMaxColumns)
{
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->RegisterForm(this);
}

CVerseSelectorForm::~CVerseSelectorForm()
{
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->UnregisterForm(this);
}

// True only when the run ends with the OK id. The mode must be set before RunModal, because OnOpen
// picks the page from it; the caller has set the verse by then for the same reason.
bool CVerseSelectorForm::Run(u32 mode)
{
    m_nMode = mode;
    return RunModal() == kSelectorOkID;
}

// Built afresh for each refresh. With no main Bible, or one whose text is not open, the book
// table, types and font variant keep their defaults, while the versification and catalogue still
// come from the host.
VerseSelectorBible CVerseSelectorForm::Bible() const
{
    VerseSelectorBible bible;
    bible.versification = m_host->GetVersification();
    bible.catalogue = m_host->GetCatalogue();
    const BibleSource* main = m_host->GetMainBible();
    if (main && main->IsTextOpen()) {
        bible.bookTable = main->BookTable();
        bible.type = main->BibleType();
        bible.companionType = main->CompanionType();
        bible.fontVariant = main->BookNameFontVariant();
    }
    return bible;
}

// The indexes count from 0, so chapter 100 has index 99 and stays on page 0, while chapter 119 has
// index 118 and needs page 1. The book step always gets page 0. It reads the mode and the verse,
// so both must be up to date before the call.
void CVerseSelectorForm::ChoosePage()
{
    u16 book = 0, chapter = 0, inChapter = 0;
    m_host->GetVersification()->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    m_page = (m_nMode == kSelectChapter && chapter >= kNumbersPerPage) ||
                      (m_nMode == kSelectVerse && inChapter >= kNumbersPerPage)
                  ? 1
                  : 0;
}

void CVerseSelectorForm::OnOpen()
{
    ChoosePage();
    m_currentBar.SetBackgroundColor(kWhite);
    m_grid.SetBackgroundColor(kWhite);
}

void CVerseSelectorForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    m_grid.SetColumnRange(kMinColumns, kMaxColumns);
    const PalRect form{0, 0, w, h};
    WinSetBounds(m_hWnd, &form);
    const PalRect label{10, 12, 50, 20}, bar{60, 12, 120, 20}, page{175, 10, 20, 20}, ok{200, 10, 30, 20};
    // The fourth number is a height: with the bottom at 300 it is 255, so the grid runs from 40 to
    // 295 and leaves a gap of 5, as at the sides.
    const PalRect grid{5, 40, static_cast<i16>(w - 10), static_cast<i16>(BottomAboveMenuBar(m_hWnd, h) - 45)};
    FrmSetObjectBounds(m_hWnd, kSelectorLabelID, &label);
    FrmSetObjectBounds(m_hWnd, kCurrentVerseBarID, &bar);
    FrmSetObjectBounds(m_hWnd, kSelectorPageID, &page);
    FrmSetObjectBounds(m_hWnd, kSelectorOkID, &ok);
    FrmSetObjectBounds(m_hWnd, kSelectorGridID, &grid);
    FrmShowObject(m_hWnd, kSelectorLabelID);
    FrmShowObject(m_hWnd, kSelectorOkID);
    // Comes after the bounds are set, since the grid's columns are fitted to a width.
    Refresh();
}

// Rebuilds the title, both bars and the page button from the verse, mode and page, so a handler
// changes those first and then calls this. A mode past the verse step gets the book title, which
// agrees with the switch's default case.
void CVerseSelectorForm::Refresh()
{
    FrmCopyTitle(m_hWnd, kTitles[m_nMode <= kSelectVerse ? m_nMode : kSelectBook]);
    const VerseSelectorBible bible = Bible();
    m_currentBar.SetFontVariant(bible.fontVariant);
    m_currentBar.UpdateButtons(bible, verse, m_nMode);
    m_grid.SetFontVariant(bible.fontVariant);
    u16 book = 0, chapter = 0, inChapter = 0;
    bible.versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    PageButton button = PageButton::kHidden;
    switch (m_nMode) {
    case kSelectChapter: button = m_grid.BuildChapterGrid(bible, book, chapter, m_page); break;
    case kSelectVerse: button = m_grid.BuildVerseGrid(bible, book, chapter, inChapter, m_page); break;
    default: m_grid.BuildBookGrid(bible, book); break;
    }
    // The book grid has no pages, so the button stays hidden in that step.
    if (button == PageButton::kHidden) {
        FrmHideObject(m_hWnd, kSelectorPageID);
    } else {
        SetWindowTextW(GetDlgItem(kSelectorPageID), button == PageButton::kMore ? u"+" : u"-");
        FrmShowObject(m_hWnd, kSelectorPageID);
    }
    FrmUpdateForm(kVerseSelectorFormID, frmDrawUpdateCode);
}

// Returns true for the events it uses up. A push of OK is not among them and is passed back
// unhandled, which lets it end the run with the id that Run compares.
bool CVerseSelectorForm::HandleEvent(PalEvent* event)
{
    if (event->eType == ctlSelectEvent && event->data.ctlSelect.controlID == kSelectorPageID) {
        TogglePage();
        return true;
    }
    if (event->eType != buttonBarSelectEvent)
        return false;
    const ButtonBarSelection tap = ReadButtonBarSelection(*event);
    if (tap.gadgetID == kCurrentVerseBarID)
        OnCurrentBarTap(tap.commandID);
    else if (tap.gadgetID == kSelectorGridID)
        OnGridTap(tap.commandID);
    else
        return false;
    return true;
}

void CVerseSelectorForm::OnCancel() { Close(); }

void CVerseSelectorForm::OnCurrentBarTap(u16 command)
{
    if (command == kCurrentBibleButton) {
        // The request is carried out once the current event is done, after this form has been told
        // to close.
        Close();
        m_host->PostChooseDatabase(kKindBible);
        return;
    }
    if (command < kCurrentBookButton || command > kCurrentVerseButton)
        return;
    // The book, chapter and verse buttons must have consecutive ids in the order of the modes: the
    // chapter button, one past the book button, gives mode 1. The range check above keeps the
    // subtraction from wrapping.
    m_nMode = command - kCurrentBookButton;
    ChoosePage();
    Refresh();
}

// Puts the tapped number into the selection and moves on a step. The parts that were not tapped
// are kept where they still exist in the new place and otherwise go back to the first.
void CVerseSelectorForm::OnGridTap(u16 command)
{
    if (command == 0)
        return;
    const Versification* v = m_host->GetVersification();
    u16 book = 0, chapter = 0, inChapter = 0;
    v->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    // Commands count from 1 on either page: command 19 on page 1 gives 19 - 1 + 100 = 118, the
    // index of chapter 119.
    const u16 number = static_cast<u16>(command - 1 + (m_page ? kNumbersPerPage : 0));
    switch (m_nMode) {
    case kSelectBook:
        book = number;
        // The chapter is settled before the verse, because the verse count depends on it. From
        // chapter index 49, a book of 4 chapters gives chapter index 0, and the verse is then
        // checked against that chapter.
        if (chapter >= v->ChaptersInBook(book))
            chapter = 0;
        if (inChapter >= v->VersesInChapter(book, chapter))
            inChapter = 0;
        break;
    case kSelectChapter:
        chapter = number;
        if (inChapter >= v->VersesInChapter(book, chapter))
            inChapter = 0;
        break;
    default: inChapter = number; break;
    }
    verse = v->VerseIndex(book, chapter, inChapter);
    // The last step presses OK for the user, so the run ends just as a tap on OK would end it. The
    // verse is already stored by then.
    if (m_nMode == kSelectVerse) {
        CtlHitControl(GetDlgItem(kSelectorOkID));
        return;
    }
    // The mode advances before the page is chosen, so that the page suits the next grid and not
    // the one just tapped.
    ++m_nMode;
    ChoosePage();
    Refresh();
}

void CVerseSelectorForm::TogglePage()
{
    m_page = static_cast<u16>(1 - m_page);
    Refresh();
}

CVerseSelectorFormPpc::CVerseSelectorFormPpc(CVerseSelectorHost& host)
    : CVerseSelectorForm(host), m_menuBar(this, kSelectorMenuBarID) {}

BOOL CVerseSelectorFormPpc::OnInitDialog()
{
    if (!CVerseSelectorForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    return TRUE;
}

// The caller's verse changes only after OK, which may be pressed at any step. A mode other than
// chapter or verse starts at the book step.
bool RunVerseSelector(CVerseSelectorHost& host, u32 mode, u16* verse)
{
    CVerseSelectorFormPpc form(host);
    form.verse = *verse;
    const bool chosen = mode == kSelectChapter ? form.RunSelectChapter()
                        : mode == kSelectVerse ? form.RunSelectVerse()
                                               : form.RunSelectBook();
    if (chosen)
        *verse = form.verse;
    return chosen;
}
