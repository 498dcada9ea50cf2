// The image viewer's paging, drawing, toolbar and description popup.
#include "study/modules/ImageViewerForm.h"

#include <cstring>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/modules/PictureHolder.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/controls/CommandBar.h"
#include "study/StudyHost.h"
#include "study/modules/VerseImageList.h"

namespace {

constexpr u16 kBitmapFace = 1270;
constexpr u16 kBitmapLandscape = 1272;
constexpr u16 kBitmapPrevious = 1266;
constexpr u16 kBitmapPreviousOff = 1268;
constexpr u16 kBitmapNext = 1262;
constexpr u16 kBitmapNextOff = 1264;
constexpr u16 kBitmapClose = 1220;
// 17 characters and three dots make the 20 of kTitleShown; change the two together.
constexpr u16 kTitleCut = 17;
constexpr const char* kNoDescription = "Image has no description";

// Copies the text with its NUL into a block of its own, which the caller must free with
// MemBlockFree. Null when no block could be had.
void* CopyText(const char* text)
{
    const u32 length = static_cast<u32>(std::strlen(text));
    void* block = MemBlockNew(length + 1);
    if (block)
        std::memcpy(block, text, length + 1);
    return block;
}

}  // namespace

CImageViewerForm::CImageViewerForm(CStudyHost* host)
    : CPALForm(kImageViewerFormID),
      m_host(host),
      m_buttons{{kViewerDescription, 0, true, false, ""},
                {kViewerTitle, 0, true, false, ""},
                {kViewerPrevious, 0, true, false, ""},
                {kViewerNext, 0, true, false, ""},
                {kViewerClose, kBitmapClose, true, false, ""}},
      m_popup(this, kImageDescriptionViewID, kImageDescriptionScrollID)
{
    if (m_host && m_host->InputPanelWatcher())
        m_host->InputPanelWatcher()->RegisterForm(this);
}

CImageViewerForm::~CImageViewerForm()
{
    if (m_host && m_host->InputPanelWatcher())
        m_host->InputPanelWatcher()->UnregisterForm(this);
}

// A command that no button has gives the first button, so the reference is valid for every
// argument.
ImageViewerButton& CImageViewerForm::Button(u16 command)
{
    for (ImageViewerButton& button : m_buttons)
        if (button.command == command)
            return button;
    return m_buttons[0];
}

void CImageViewerForm::OnOpen()
{
    FrmEraseForm(m_hWnd);
    if (m_host)
        m_popup.GetTextView()->SetTextSize(m_host->Prefs().display.textSize);
    m_popup.GetTextView()->SetFormatter(&m_descriptionFormatter);
    // The buttons must exist before UpdateToolbar puts pictures, texts and states on them.
    BuildToolbar();
    UpdateToolbar();
}

void CImageViewerForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect form{0, 0, w, h};
    WinSetBounds(m_hWnd, &form);
    // A popup still open was placed for the old extent, so it is closed before the new bounds are
    // set.
    HideDescription();
    const PalRect area{1, 13, static_cast<i16>(w - 6), static_cast<i16>(h - 18)};
    m_popup.SetPlacementBounds(&area);
}

void CImageViewerForm::Draw()
{
    // The form's own erase first: drawn after the picture it would paint over it.
    CPALForm::Draw();
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect screen{0, 0, w, h};
    WinEraseRectangle(&screen, 0);
    // Decoded on the first draw and kept while it is shown: a redraw only blits it.
    PictureHolder* picture = m_list ? m_list->GetPicture(m_current) : nullptr;
    // With no list or no picture the screen stays erased.
    if (picture) {
        u16 pw = 0, ph = 0;
        if (CUiServices* ui = UiServices())
            ui->GetImageSize(&picture->image, &pw, &ph);
        const PalPoint at = PicturePlace(pw, ph, w, h);
        WinDrawImage(&picture->image, static_cast<i16>(at.x), static_cast<i16>(at.y));
    }
}

void CImageViewerForm::UpdateToolbar()
{
    // The buttons are applied twice: first with just the description button showing, then, once
    // the texts, pictures and states for m_current are worked out, with all five.
    for (ImageViewerButton& button : m_buttons)
        button.hidden = button.command != kViewerDescription;
    ApplyToolbar();

    char title[32] = "";
    if (m_list)
        m_list->GetTitle(m_current, title, sizeof title);
    ImageViewerButton& titleButton = Button(kViewerTitle);
    // A title of 24 characters keeps its first 17 and gets "...", 20 in all; the 4 bytes copied
    // include the NUL. A title of exactly 20 is shown whole.
    if (std::strlen(title) > kTitleShown) {
        std::memcpy(titleButton.text, title, kTitleCut);
        std::memcpy(titleButton.text + kTitleCut, "...", 4);
    } else {
        // Copies the whole array, NUL included, which relies on title and the button's text both
        // being 32 bytes.
        std::memcpy(titleButton.text, title, sizeof title);
    }
    ImageViewerButton& previous = Button(kViewerPrevious);
    previous.enabled = m_current != 0;
    previous.bitmap = previous.enabled ? kBitmapPrevious : kBitmapPreviousOff;
    ImageViewerButton& next = Button(kViewerNext);
    // There is a next picture when the list can supply an item one past the current one. The same
    // question guards Move, so the button's state and the step agree.
    next.enabled = m_list && m_list->EnsureItem(static_cast<u16>(m_current + 1));
    next.bitmap = next.enabled ? kBitmapNext : kBitmapNextOff;
    const VerseImageItem* item = m_list ? m_list->EnsureItem(m_current) : nullptr;
    // Without an item the face picture is used, as for any kindFlag other than 1.
    Button(kViewerDescription).bitmap = item && item->kindFlag == 1 ? kBitmapLandscape : kBitmapFace;
    for (ImageViewerButton& button : m_buttons)
        button.hidden = false;
    ApplyToolbar();
}

PalPoint PicturePlace(u16 width, u16 height, i16 screenWidth, i16 screenHeight)
{
    // A picture larger than the screen in either way starts at the top left corner.
    if (width > screenWidth || height > screenHeight)
        return {0, 0};
    // A 200 by 100 picture on a 240 by 320 screen lands at 20, 110. The test above keeps both
    // differences from being negative, which the unsigned casts depend on.
    return {static_cast<u16>((screenWidth - width) / 2), static_cast<u16>((screenHeight - height) / 2)};
}

// Either way the result is a block the caller has to dispose of, so ShowDescription need not tell
// a real description from the stock words. It is null when even the copy fails.
void* CImageViewerForm::DescriptionText()
{
    void* text = m_list ? m_list->GetDescription(m_current) : nullptr;
    return text ? text : CopyText(kNoDescription);
}

void CImageViewerForm::ShowDescription()
{
    void* text = DescriptionText();
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect anchor{1, 13, static_cast<i16>(w - 6), 1};
    // When the popup does not take the text, the block is still ours and is freed here; otherwise
    // it is left to the popup.
    if (text && !m_popup.ShowAt(anchor, text, kPopupNoAnchor))
        MemBlockFree(text);
}

void CImageViewerForm::HideDescription()
{
    m_popup.Hide();
    // Hiding alone would leave the old description set in the view, so the text is cleared as
    // well.
    m_popup.GetTextView()->SetText(nullptr);
}

void CImageViewerForm::Move(int step)
{
    // Worked out as an int so that stepping back from 0 gives -1 and is refused; cast to u16
    // first, it would be 65535.
    const int target = int(m_current) + step;
    if (!m_list || target < 0 || !m_list->EnsureItem(static_cast<u16>(target)))
        return;
    HideDescription();
    // The picture has to be freed while m_current still names the one being left. The toolbar and
    // the redraw come after the change because both read the new index.
    m_list->FreePicture(m_current);
    m_current = static_cast<u16>(target);
    UpdateToolbar();
    UpdateAll();
    DrawAll();
}

bool CImageViewerForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case buttonBarSelectEvent: {
        const ButtonBarSelection selection = ReadButtonBarSelection(*event);
        if (selection.gadgetID != kImageViewerToolbarID)
            return false;
        // A toolbar press is queued again as a menu event, so the commands are carried out in one
        // place, the menuEvent case below, whichever way they arrive.
        PalEvent menu;
        menu.eType = menuEvent;
        menu.data.menu.itemID = selection.commandID;
        EvtAddEventToQueue(&menu);
        return true;
    }
    case menuEvent:
        switch (event->data.menu.itemID) {
        case kViewerClose:
            Close();
            return true;
        case kViewerPrevious:
            Move(-1);
            return true;
        case kViewerNext:
            Move(1);
            return true;
        case kViewerDescription:
        case kViewerTitle:
            ShowDescription();
            return true;
        default:
            return false;
        }
    case textViewTapEvent: {
        // A tap in the description closes it; taps in other text views are left to other handlers.
        if (ReadTextViewTap(*event).viewID != kImageDescriptionViewID)
            return false;
        HideDescription();
        return true;
    }
    default:
        return false;
    }
}
