// The command toolbar: its buttons, what they show for the current place and settings, its
// place on the display, the reading buttons and the colour sample of the current category.
#include "reader/mainform/ReadingCommandBar.h"

#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/BitmapResource.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/Rectangles.h"
#include "content/databases/BookInfoTables.h"
#include "content/references/LocationRecord.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/CommandBarHost.h"
#include "study/modules/CommentaryManager.h"

namespace {

// Builds the toolbar's row of buttons once, then keeps each button's picture, text and visibility
// in step with the reading state by editing the button records in place. Open must come first,
// because the setters look a button up by its command and do nothing when it is not there. Layout
// decides whether the bar shows and where, and the Refresh methods rewrite the records from the
// host's history, marks and preferences. ShowReadingButtons and HideReadingButtons switch between
// the normal set and the two reading buttons. The drawing override paints the category sample over
// the finished picture.
constexpr u8 kReadingButtonFlags = kButtonHidden | (1 << kButtonAlignShift) | kButtonDisabled;
constexpr u8 kPictureButtonWidth = 18;
constexpr u8 kNameButtonWidth = 32;
constexpr u32 kBlack = 0x000000;
constexpr u32 kWhite = 0xFFFFFF;
constexpr u16 kConcordancePassageKind = 9;
constexpr u16 kLaunchVerseKind = 11;

// The colours are set after the record is made, whatever MakeButtonRecord put there. Layout later
// replaces the white background with the bar's own colour.
ButtonRecord MakeButton(u16 command, u16 bitmapID, u8 fixedWidth, u8 flags)
{
    ButtonRecord button = MakeButtonRecord(command, bitmapID, flags, fixedWidth);
    button.textColor = kBlack;
    button.backColor = kWhite;
    return button;
}

// A category may leave a colour unset, marked kNoColour; the drawing code then takes black or
// white instead.
u32 OrDefault(u32 colour, u32 fallback) { return colour == kNoColour ? fallback : colour; }

// Gives null both when there is no references database and when it is not open, so callers need a
// single test.
CHistoryList* OpenHistory(CCommandBarHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    return references && references->IsOpen() ? references->GetHistory() : nullptr;
}

}  // namespace

// Paused manual reading hides the bar as well, since the test is for any state but stopped. With
// kToolbarAutoShow and the panel down the bar is wanted, yet a running manual reading still turns
// the answer to false.
bool IsCommandBarWanted(u32 setting, bool panelShown, u32 readingState, u32 readingMode)
{
    const bool wanted = setting == kToolbarShow || (setting == kToolbarAutoShow && !panelShown);
    return wanted && !(readingState != kReadingStopped && readingMode == kReadingManual);
}

void CReadingCommandBar::Open()
{
    SetBackgroundColor(kCommandBarBackground);
    ButtonRecord buttons[] = {
        MakeButton(kCmdPauseResume, 0, 0, kReadingButtonFlags),
        MakeButton(kCmdStop, 0, 0, kReadingButtonFlags),
        MakeButton(kCmdBibleName, 0, kNameButtonWidth, 0),
        MakeButton(kCmdBrowseMarks, kPicBrowseMarks, kPictureButtonWidth, 0),
        MakeButton(kCmdPrevious, kPicPrevious, 0, 0),
        MakeButton(kCmdNext, kPicNext, 0, 0),
        MakeButton(kCmdAddToBookmarks, kPicAddToBookmarks, kPictureButtonWidth, 0),
        MakeButton(kCmdBookmarks, kPicBookmarks, kPictureButtonWidth, 0),
        MakeButton(kCmdEditCategory, kPicEditCategory, kPictureButtonWidth, 0),
        MakeButton(kCmdStrongs, kPicStrongsHidden, 0, 0),
        MakeButton(kCmdCrossReferences, kPicCrossReferencesHidden, 0, 0),
        MakeButton(kCmdFootnotes, kPicFootnotesHidden, 0, 0),
        MakeButton(kCmdCopyActiveVerse, kPicCopyActiveVerse, kPictureButtonWidth, 0),
    };
    // Index 2 is the Bible name button, so this line must follow any change in the order of the
    // array above. The five bytes are four spaces and the NUL, a blank label until RefreshName
    // finds a name.
    std::memcpy(buttons[2].text, "    ", 5);
    AddButtons(static_cast<u16>(sizeof buttons / sizeof buttons[0]), buttons, 0);
    // The height goes through AdjustCoordinates when there are UI services; without them the row
    // keeps the plain 16.
    i16 height = kReadingToolbarHeight;
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(1, 1, &height);
    SetRowHeight(0, static_cast<u16>(height));
}

void CReadingCommandBar::Layout()
{
    const ReaderPrefs& prefs = m_host.Prefs();
    CInputPanelWatcher* panel = m_host.InputPanelWatcher();
    HWND formWindow = Form()->GetSafeHwnd();
    // Without an input panel watcher the panel counts as down, so the auto-show setting shows the
    // bar.
    if (!IsCommandBarWanted(prefs.commandToolbar, panel && panel->IsPanelShown(), m_host.ReadingState(),
                            prefs.readingMode)) {
        // m_barRect is left as it was, so after hiding, BarRect still gives the last place shown;
        // visibility has to be asked separately.
        Hide(formWindow);
        return;
    }
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    height = BottomAboveMenuBar(formWindow, height);
    SetBackgroundColor(kCommandBarBackground);
    // GetButton's null ends each row. The buttons were made with a white background and would
    // stand out from the bar without this pass.
    for (u16 row = 0; row < RowCount(); ++row)
        for (u16 i = 0; ButtonRecord* button = GetButton(i, row); ++i)
            button->backColor = kCommandBarBackground;
    const i16 y = prefs.toolbarPosition == kToolbarTop ? 1 : static_cast<i16>(height - kReadingToolbarHeight);
    // The rectangle is x, y, width, height. With a display 240 wide and a bottom of 294, a bar at
    // the bottom gets y 278, width 236 and height 16, which leaves 2 free on either side.
    m_barRect = PalRect{2, y, static_cast<i16>(width - 4), static_cast<i16>(kReadingToolbarHeight)};
    SetBounds(formWindow, &m_barRect);
    Show(formWindow);
}

// Changes the record only; drawing is left to the caller. A command without a button is ignored.
void CReadingCommandBar::SetPicture(u16 command, u16 bitmapID)
{
    if (ButtonRecord* button = FindButton(command))
        button->bitmapID = bitmapID;
}

void CReadingCommandBar::SetShown(u16 command, bool shown)
{
    // Only the hidden bit changes, so the alignment and disabled flags given in Open survive any
    // number of switches.
    if (ButtonRecord* button = FindButton(command))
        button->flags = static_cast<u8>(shown ? button->flags & ~kButtonHidden : button->flags | kButtonHidden);
}

// The length is the size of the source field, not of the name: the copy stops at the first NUL, at
// the field's end or one short of the button's text size, whichever comes first.
void CReadingCommandBar::SetText(u16 command, const char* text, u32 length)
{
    ButtonRecord* button = FindButton(command);
    if (!button)
        return;
    // Catalogue names fill their field without an end; the button's text always has one.
    const u32 kept = strnlen(text, length < kButtonTextSize - 1 ? length : kButtonTextSize - 1);
    std::memcpy(button->text, text, kept);
    button->text[kept] = '\0';
}

void CReadingCommandBar::RefreshName(u16 locationKind)
{
    const BookInfoTables* catalogue = m_host.GetCatalogue();
    if (locationKind == kLocationCommentary) {
        const u32 commentary = m_host.GetCommentaryManager()->GroupId();
        const BookInfo* infos = catalogue->CommentaryInfos();
        // A missing table ends the loop at once. The first entry with minVersion 0 and the
        // commentary's type wins; when none fits, the button keeps its earlier text and is still
        // shown below.
        for (u16 i = 0; infos && i < catalogue->CommentaryInfoCount(); ++i) {
            if (infos[i].minVersion == 0 && infos[i].type == commentary) {
                SetText(kCmdBibleName, infos[i].shortName, sizeof infos[i].shortName);
                break;
            }
        }
        SetShown(kCmdBibleName, true);
        return;
    }
    const BibleSource* bible = m_host.GetMainBible();
    // Both the Bible's type and its companion's go into the search; an unknown pair leaves the old
    // name in place.
    if (const BibleBookInfo* info = catalogue->FindBibleInfo(bible->BibleType(), bible->CompanionType()))
        SetText(kCmdBibleName, info->shortName, sizeof info->shortName);
    SetShown(kCmdBibleName, true);
}

void CReadingCommandBar::RefreshButtons()
{
    if (!m_host.GetMainBible()->IsTextOpen())
        return;
    CHistoryList* history = OpenHistory(&m_host);
    // Without an open history or a current place, the name, browse and arrow buttons keep the
    // state they had, while the buttons further down are still refreshed.
    if (const LocationRecord* current = history ? history->GetCurrent() : nullptr) {
        const u16 kind = current->Kind();
        // For other kinds of place the name on the button stays as it is.
        if (kind == kLocationCommentary || kind == kLocationBiblePosition || kind == kConcordancePassageKind ||
            kind == kLocationRibbon || kind == kLaunchVerseKind || kind == kLocationIntroduction ||
            kind == kLocationBookmarkTapPosition)
            RefreshName(kind);
        const bool tapMode = m_host.GetTapMode() != 0;
        SetShown(kCmdBrowseMarks, tapMode);
        CReferencesDatabase* references = m_host.GetReferencesDatabase();
        // In a tap mode the arrows step through marks, otherwise through the history. The database
        // needs no null test here, because a history was obtained only from an open one.
        const bool nothingBefore = tapMode ? !references->HasPreviousMark() : !history->PreviousItem(current);
        const bool nothingAfter = tapMode ? !references->HasNextMark() : !history->NextItem(current);
        // The buttons stay enabled: the picture alone tells there is nowhere to go.
        SetPicture(kCmdPrevious, nothingBefore ? kPicNoPrevious : kPicPrevious);
        SetPicture(kCmdNext, nothingAfter ? kPicNoNext : kPicNext);
        SetShown(kCmdPrevious, true);
        SetShown(kCmdNext, true);
    }
    SetShown(kCmdAddToBookmarks, true);
    SetShown(kCmdBookmarks, true);
    SetShown(kCmdEditCategory, true);
    RefreshToggleButtons();
    SetShown(kCmdCopyActiveVerse, true);
}

void CReadingCommandBar::RefreshToggleButtons()
{
    const DisplayPrefs& display = m_host.Prefs().display;
    // Each row ties a switch to its feature and to the picture for its present setting. Strong's
    // numbers have more than an on/off value, so anything other than kStrongsHidden takes the
    // shown picture.
    const struct {
        u16 command;
        bool present;
        u16 picture;
    } toggles[] = {
        {kCmdFootnotes, m_host.HasFootnotes(), display.showFootnotes ? kPicFootnotesShown : kPicFootnotesHidden},
        {kCmdCrossReferences, m_host.HasCrossReferences(),
         display.showCrossReferences ? kPicCrossReferencesShown : kPicCrossReferencesHidden},
        {kCmdStrongs, m_host.HasStrongsNumbers(),
         display.strongsNumbers == kStrongsHidden ? kPicStrongsHidden : kPicStrongsShown},
    };
    for (const auto& toggle : toggles) {
        // An absent feature's button keeps the picture it had.
        if (toggle.present)
            SetPicture(toggle.command, toggle.picture);
        SetShown(toggle.command, toggle.present);
    }
}

void CReadingCommandBar::ShowReadingButtons(bool paused)
{
    // Hiding everything has to come first, or it would take the two reading buttons away again.
    HideAllButtons();
    SetPicture(kCmdStop, kPicStop);
    SetPicture(kCmdPauseResume, paused ? kPicResume : kPicPause);
    SetShown(kCmdStop, true);
    SetShown(kCmdPauseResume, true);
    // Manual reading hides the bar: its place belongs to the pane then.
    if (IsVisible())
        Draw();
}

void CReadingCommandBar::HideReadingButtons()
{
    SetShown(kCmdStop, false);
    SetShown(kCmdPauseResume, false);
    // ShowReadingButtons hid the whole row, so the normal buttons must be shown again one by one.
    // Nothing is drawn here.
    RefreshButtons();
}

bool CReadingCommandBar::ReadingButtonAt(const PalEvent* event, u32* action)
{
    // A hidden bar (manual reading) has no buttons to tap.
    if (event->eType != penDownEvent || !IsVisible())
        return false;
    // The action is written only when the result is true; callers must not read it after false.
    const u16 command = HitTest(0, event->screenX, event->screenY);
    if (command == kCmdStop) {
        *action = kReadingActionStop;
        return true;
    }
    if (command != kCmdPauseResume)
        return false;
    // A tap on Pause/Resume asks for the opposite of the present state; in a state that is neither
    // running nor paused it asks for a stop.
    const u32 state = m_host.ReadingState();
    *action = state == kReadingRunning  ? kReadingActionPause
              : state == kReadingPaused ? kReadingActionResume
                                        : kReadingActionStop;
    return true;
}

bool CReadingCommandBar::SampleCategory(u16 bitmapID, u16* category)
{
    CReferencesDatabase* references = m_host.GetReferencesDatabase();
    // The drawing code is given only a picture, so the picture's id stands for the button. A
    // button given another picture would lose its sample.
    const bool browse = bitmapID == kPicBrowseMarks;
    if (bitmapID != kPicAddToBookmarks && bitmapID != kPicCopyActiveVerse && !browse)
        return false;
    // When browsing covers all categories there is no single one to sample, so the browse button
    // gets none.
    if (m_host.GetTapMode() == 0 || !references || !references->IsOpen() || (browse && references->BrowsesAll()))
        return false;
    const u16 current = m_host.Prefs().currentCategory;
    // With 5 categories, a current category of 3 is used as it is. A value of 7 is out of range:
    // the browse button then takes the cursor's category if there is one, and the rest fall back
    // to 0.
    if (current < references->GetCategoryCount())
        *category = current;
    else if (browse && references->GetCursorCategory() != kNoCategory)
        *category = references->GetCursorCategory();
    else
        *category = 0;
    // Category 0 gives a sample on the browse button alone.
    return *category != 0 || browse;
}

void CReadingCommandBar::DrawButtonBitmap(CUiServices* ui, u16 bitmapID, i16 x, i16 y, u32 transparentColor,
                                          i16 width, i16 height)
{
    // The picture goes first, as the sample is painted on top of it.
    CButtonBarGadget::DrawButtonBitmap(ui, bitmapID, x, y, transparentColor, width, height);
    u16 index = 0;
    if (!SampleCategory(bitmapID, &index))
        return;
    const CBookmarkCategory* category = m_host.GetReferencesDatabase()->GetCategory(index);
    if (!category)
        return;
    const CategoryHeader header = category->GetHeader();
    if (!header.highlighting)
        return;
    HBITMAP bitmap = nullptr;
    // Loaded a second time only to learn its size; this handle belongs to the method and is
    // deleted at the end.
    if (!LoadBitmapResource(bitmapID, &bitmap))
        return;
    i16 w = 0, h = 0;
    ui->GetBitmapSize(bitmap, &w, &h, nullptr);
    // A width or height of 0 means the picture starts at x or y; otherwise it is centred. A
    // picture 16 wide in a width of 18 starts at x + 1.
    const i16 left = static_cast<i16>(width ? x + (width - w) / 2 : x);
    const i16 top = static_cast<i16>(height ? y + (height - h) / 2 : y);
    const i16 sw = static_cast<i16>(w / 3), sh = static_cast<i16>(h / 3);
    // For a 16 by 16 picture at 0,0 the sample is 5 by 5 at 10,9: a third of each side, in the
    // lower right corner, with one column free beside it and two rows below.
    const PalRect sample{static_cast<i16>(left + w - sw - 1), static_cast<i16>(top + h - sh - 2), sw, sh};

    const u32 savedFore = WinSetForeColor(OrDefault(header.textColour, kBlack));
    // The fill takes the text colour, then two frames, the second inset by 1, take the background
    // colour, so the text colour remains in the middle.
    ui->FillRect(&sample, 0);
    WinSetForeColor(OrDefault(header.backgroundColour, kWhite));
    ui->DrawFrame(1, &sample);
    PalRect inner = sample;
    RctInsetRectangle(&inner, 1);
    ui->DrawFrame(1, &inner);
    // Either field being non-zero brings the underline: style 0 with reserved1 at 1 makes 0x10000.
    if ((header.underlineStyle | static_cast<u32>(header.reserved1) << 16) != 0) {
        WinSetForeColor(OrDefault(header.underlineColour, kBlack));
        for (i16 line = 1; line <= 2; ++line) {
            // With the sample at 10,9 and 5 high, the lines lie on rows 15 and 16 and run from x 9
            // to 15.
            const i16 lineY = static_cast<i16>(sample.y + sh + line);
            ui->DrawLine(static_cast<i16>(sample.x - 1), lineY, static_cast<i16>(sample.x + sw), lineY);
        }
    }
    // The earlier returns all come before the colour is changed, so this one place is enough to
    // put it back.
    WinSetForeColor(savedFore);
    DeleteBitmap(bitmap);
}
