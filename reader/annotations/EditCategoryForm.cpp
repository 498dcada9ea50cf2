// The Edit Category form: its members as the check boxes, field and combo box show them, the
// colour choosers, the header its callers write from it, and the preview's word styling.
#include "reader/annotations/EditCategoryForm.h"

#include <cstring>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/forms/ColorPick.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/formatters/DecoratorColours.h"
#include "host/classlib/DataExchange.h"

namespace {

constexpr u16 kTextColourButton = 3203;
constexpr u16 kBackColourButton = 3204;
constexpr u16 kUnderlineColourButton = 3205;
constexpr u16 kNameField = 3206;
constexpr u16 kUnderlineCombo = kEditCategoryUnderline;
constexpr u16 kUnderlineList = 3208;
constexpr u16 kHighlightCheck = 3209;
constexpr u16 kPreviewView = 3210;
constexpr u16 kTextCheck = 3211;
constexpr u16 kBackCheck = 3212;
constexpr u32 kBlack = 0x000000;
constexpr u32 kWhite = 0xFFFFFF;
constexpr char kPreviewText[] = "Demo Highlight Text";
// The position of a name is the underline style stored in the header, from 0 for none to 5.
// Reordering the names would change the meaning of stored styles, and a longer list would also
// need the limit of 5 in LoadCategory raised.
constexpr const char* kUnderlineNames[] = {"No underline",       "Single underline",   "Dotted underline",
                                           "Dashed underline",   "Wave dot underline", "Wave dash underline"};

// One pointer shared by all instances of the form; while it is null, each preview uses its form's
// own formatter.
PreviewFormatterSource g_previewFormatterSource = nullptr;

}  // namespace

void SetPreviewFormatterSource(PreviewFormatterSource source) { g_previewFormatterSource = source; }

// The combo binding is given the address of m_nUnderlineStyle, so it works directly on that
// member: Load shows it and Save writes it.
CEditCategoryForm::CEditCategoryForm(CAnnotationHost& host)
    : CAnnotationForm(host, kEditCategoryFormID),
      m_preview(this, kPreviewView, 0, 10),
      m_underline(&m_nUnderlineStyle, kUnderlineCombo, kUnderlineList)
{
}

// OnOpen registers this form as the preview's listener, so the registration is taken back before
// the form goes away.
CEditCategoryForm::~CEditCategoryForm() { m_preview.RemoveListener(this); }

// At most 127 bytes are copied and the last byte is set to zero separately, because strncpy adds
// no terminator when the source fills the space. A null name becomes an empty one.
void CEditCategoryForm::SetName(const char* name)
{
    std::strncpy(m_szName, name ? name : "", sizeof m_szName - 1);
    m_szName[sizeof m_szName - 1] = 0;
}

void CEditCategoryForm::LoadCategory(const char* name, const CategoryHeader& header)
{
    SetName(name);
    m_rgbText = header.textColour;
    m_rgbBack = header.backgroundColour;
    m_rgbUnderline = header.underlineColour;
    // A style above 5 has no row in the combo box, so it is treated as no underline.
    m_nUnderlineStyle = header.underlineStyle <= 5 ? header.underlineStyle : 0;
    m_bHighlight = 1;
    // The header has no separate on and off flags for these colours: kNoColour means off, and any
    // other value ticks the box.
    m_bTextColour = m_rgbText != kNoColour;
    m_bBackColour = m_rgbBack != kNoColour;
}

// Starting from the old header keeps the fields the form does not show, the head and next links
// among them; losing those would cut the category off from its chain. With no old header, both
// links start as kNoCategory.
CategoryHeader CEditCategoryForm::MakeHeader(const CategoryHeader* old) const
{
    CategoryHeader header{};
    if (old) {
        header = *old;
    } else {
        header.head = header.next = kNoCategory;
    }
    header.underlineStyle = m_nUnderlineStyle;
    header.reserved1 = 0;
    // Only the low byte is the flag; the high byte of a kept header stays as it was.
    header.highlighting = static_cast<u16>((header.highlighting & 0xFF00) | (m_bHighlight ? 1 : 0));
    // A colour that is switched off is written as kNoColour, the value LoadCategory reads back as
    // an unticked box. The colour picked earlier is not kept in the header.
    header.textColour = m_bTextColour ? m_rgbText : kNoColour;
    header.backgroundColour = m_bBackColour ? m_rgbBack : kNoColour;
    header.underlineColour = m_nUnderlineStyle != 0 ? m_rgbUnderline : kNoColour;
    return header;
}

void CEditCategoryForm::OnOpen()
{
    FrmEraseForm(m_hWnd);
    CtlSetValue(Control(kTextCheck), m_bTextColour);
    CtlSetValue(Control(kBackCheck), m_bBackColour);
    CtlSetValue(Control(kHighlightCheck), m_bHighlight);
    HWND name = Control(kNameField);
    // The limit is 127 so that the text and its terminator fit the 128 bytes of m_szName.
    FldSetMaxChars(name, kEditCategoryNameLength - 1);
    FldSetText(name, m_szName);
    // A read-only name also does not take the focus, which otherwise goes to the field so that
    // typing can start at once.
    if (!m_bNameEditable) {
        const u16 readOnly = 0;
        FldSetAttributes(name, &readOnly);
    } else if (name) {
        ::SetFocus(name);
    }
    if (HWND combo = Control(kUnderlineCombo)) {
        // The old rows are removed first, so opening the form again does not list the styles
        // twice.
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const char* style : kUnderlineNames) {
            std::u16string text = WidenText(style);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    // The selection can be shown only once the combo box has its rows, so this follows the filling
    // above.
    m_underline.Load();
    CTextFormatter* lent = g_previewFormatterSource ? g_previewFormatterSource() : nullptr;
    m_preview.SetFormatter(lent ? lent : &m_ownFormatter);
    m_preview.AddListener(this);
    // The block holds the 19 characters without a terminator and is handed to the preview; this
    // method does not free it. If the allocation fails, the preview gets no text.
    if (void* text = MemBlockNew(sizeof kPreviewText - 1)) {
        std::memcpy(text, kPreviewText, sizeof kPreviewText - 1);
        m_preview.SetText(text);
    }
    m_preview.Update();
}

void CEditCategoryForm::OnUpdate()
{
    FitControlsToInputPanel();
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    m_preview.Update();
}

void CEditCategoryForm::Draw()
{
    // The base form is drawn first, so that the preview line ends up on top of it.
    CPALForm::Draw();
    m_preview.Draw();
}

void CEditCategoryForm::ReadCheckBoxes()
{
    m_bHighlight = CtlGetValue(Control(kHighlightCheck)) ? 1 : 0;
    m_bTextColour = CtlGetValue(Control(kTextCheck)) ? 1 : 0;
    m_bBackColour = CtlGetValue(Control(kBackCheck)) ? 1 : 0;
}

void CEditCategoryForm::ShowUnderlineStyle()
{
    SendMessageW(Control(kUnderlineCombo), CB_SETCURSEL, m_nUnderlineStyle, 0);
}

// The button decides which colour member is edited, with the underline colour as the remaining
// case. The picker works on a copy, so a cancel leaves the member as it was; a confirmed colour
// also switches its feature on, as otherwise it would not show.
void CEditCategoryForm::PickColour(u16 button)
{
    u32* colour = button == kTextColourButton ? &m_rgbText : button == kBackColourButton ? &m_rgbBack : &m_rgbUnderline;
    const char* title = button == kTextColourButton   ? "Select Text Color"
                        : button == kBackColourButton ? "Select Background Color"
                                                      : "Select Underline Color";
    u32 rgb = *colour;
    u8 index = WinRGBToIndex(&rgb);
    if (!UIPickColor(&index, &rgb, 0, title))
        return;
    *colour = rgb;
    if (button == kTextColourButton) {
        m_bTextColour = 1;
        CtlSetValue(Control(kTextCheck), 1);
    } else if (button == kBackColourButton) {
        m_bBackColour = 1;
        CtlSetValue(Control(kBackCheck), 1);
    } else if (m_nUnderlineStyle == 0) {
        // MakeHeader drops the underline colour when the style is 0, so choosing a colour brings
        // in style 1, the single underline.
        m_nUnderlineStyle = 1;
        ShowUnderlineStyle();
    }
    PostDrawUpdate();
}

bool CEditCategoryForm::HandleEvent(PalEvent* event)
{
    if (event->eType == popSelectEvent) {
        const PopSelectData pop = PopSelectOf(event);
        if (pop.controlID != kUnderlineCombo)
            return false;
        // Choosing the same row again, or none, changes nothing and needs no redraw, but the event
        // is still taken as handled.
        if (pop.selection != pop.priorSelection && pop.selection >= 0) {
            m_nUnderlineStyle = static_cast<u16>(pop.selection);
            ShowUnderlineStyle();
            PostDrawUpdate();
        }
        return true;
    }
    if (event->eType != ctlSelectEvent)
        return false;
    switch (event->data.ctlSelect.controlID) {
    case kHighlightCheck:
    case kTextCheck:
    case kBackCheck:
        ReadCheckBoxes();
        PostDrawUpdate();
        return true;
    case kTextColourButton:
    case kBackColourButton:
    case kUnderlineColourButton:
        PickColour(event->data.ctlSelect.controlID);
        return true;
    case kEditCategoryOK:
        // The controls are read back before the defaults are applied. A ticked box whose colour
        // was never picked gets black for text or white for background; left at kNoColour, it
        // would be written as switched off.
        ReadCheckBoxes();
        if (m_bTextColour && m_rgbText == kNoColour)
            m_rgbText = kBlack;
        if (m_bBackColour && m_rgbBack == kNoColour)
            m_rgbBack = kWhite;
        // The style is saved from the combo box first, because the default underline colour below
        // depends on it.
        m_underline.Save();
        if (m_nUnderlineStyle != 0 && m_rgbUnderline == kNoColour)
            m_rgbUnderline = kBlack;
        // The edited name reaches m_szName only here, so leaving by another way keeps the name the
        // form was given. False is returned so that the OK press goes on to its further handling.
        FldCopyText(Control(kNameField), m_szName, kEditCategoryNameLength - 1);
        return false;
    default:
        return false;
    }
}

// This is called for the preview's words and reads the members directly, so a redraw after a
// change is enough to show the new look. Entries 0, 1 and 2 take the text, background and
// underline colours and entry 7 the underline style, all at the level of this decorator's
// priority.
void CEditCategoryForm::DecorateWord(const u8*, u16, u16, u16, TextAttributes* io)
{
    const u8 level = static_cast<u8>(m_priority);
    auto set = [&](int entry, u32 colour) {
        io->entries[entry].colour = colour;
        io->entries[entry].level = level;
    };
    if (!m_bHighlight) {
        set(0, kBlack);
        set(1, kWhite);
        set(2, 0);
        set(7, 0);
        // With highlighting off, the four entries are still written, as black on white with no
        // underline, and the decorator line flag is not set.
        return;
    }
    set(0, m_bTextColour && m_rgbText != kNoColour ? m_rgbText : kBlack);
    set(1, m_bBackColour && m_rgbBack != kNoColour ? m_rgbBack : kWhite);
    set(2, m_nUnderlineStyle != 0 && m_rgbUnderline != kNoColour ? m_rgbUnderline : kBlack);
    set(7, m_nUnderlineStyle);
    // The flag is set only for a real style; style 0 leaves the word's flags as they came in.
    if (m_nUnderlineStyle != 0)
        io->flags |= kAttrDecoratorLine;
}
