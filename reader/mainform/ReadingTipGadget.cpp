// The main form's tip regions: built in table order when the form opens, their rectangles
// following the buttons the bars show, and the first-tap hints counted in the preferences.
#include "reader/mainform/ReadingTipGadget.h"

#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"
#include "study/modules/CommentaryToolbar.h"
#include "study/modules/TapModeToolbar.h"

namespace {

// Which bar a region lies on; the bars' ids are read from the bars themselves.
enum class TipBar : u8 { menuBar, commandBar, tapModeSelector, commentarySelector };

struct TipRow {
    TipBar bar;
    u16 subID;  // the button's command, the selector part's control, or 0 for the whole bar
    u16 textID;
};

// In table order: the first region holding the point is the one tapped, so the whole bars
// stand after their buttons. The selectors' texts do not exist: a first tap there shows the
// hint alone.
constexpr TipRow kTipRows[] = {
    {TipBar::menuBar, 57444, 1062},
    {TipBar::menuBar, 57445, 1052},
    {TipBar::menuBar, 57446, 1063},
    {TipBar::menuBar, 57461, 1064},
    {TipBar::menuBar, 57447, 1065},
    {TipBar::menuBar, 57449, 1066},
    {TipBar::menuBar, 57450, 1067},
    {TipBar::menuBar, 57451, 1068},
    {TipBar::menuBar, 57452, 1069},
    {TipBar::menuBar, 57453, 1070},
    {TipBar::menuBar, 57454, 1071},
    {TipBar::menuBar, 57455, 1072},
    {TipBar::menuBar, 57456, 1073},
    {TipBar::menuBar, 57457, 1074},
    {TipBar::menuBar, 57458, 1075},
    {TipBar::menuBar, 57459, 1076},
    {TipBar::menuBar, 57460, 1077},
    {TipBar::menuBar, 0, 1061},
    {TipBar::commandBar, kCmdBibleName, 1052},
    {TipBar::commandBar, kCmdBrowseMarks, 1083},
    {TipBar::commandBar, kCmdPrevious, 1053},
    {TipBar::commandBar, kCmdNext, 1054},
    {TipBar::commandBar, kCmdAddToBookmarks, 1055},
    {TipBar::commandBar, kCmdBookmarks, 1056},
    {TipBar::commandBar, kCmdStrongs, 1057},
    {TipBar::commandBar, kCmdCrossReferences, 1058},
    {TipBar::commandBar, kCmdFootnotes, 1059},
    {TipBar::commandBar, kCmdCopyActiveVerse, 1060},
    {TipBar::commandBar, kCmdEditCategory, 1078},
    {TipBar::commandBar, 0, 1051},
    {TipBar::tapModeSelector, kTapModeFirstControlID, 1079},
    {TipBar::tapModeSelector, kTapModeSecondControlID, 1080},
    {TipBar::commentarySelector, kCommentaryFirstControlID, 1081},
    {TipBar::commentarySelector, kCommentarySecondControlID, 1082},
};
static_assert(std::size(kTipRows) == kReadingTipRegionCount);

void AdjustRect(CUiServices* ui, PalRect* rect)
{
    if (ui)
        ui->AdjustCoordinates(3, 4, &rect->x);
}

}  // namespace

CReadingTipGadget::CReadingTipGadget(CReadingForm* form) : CHotspotGadget(form, kReadingTipsGadgetID, kReadingTipsPopupID), m_readingForm(form)
{
}

void CReadingTipGadget::Open()
{
    CReadingForm& form = *m_readingForm;
    Popup().AddListener(&form);
    Popup().GetTextView()->SetFormatter(&m_formatter);
    RemoveAllRegions();
    const u16 barIDs[] = {form.NavigationBar().BarID(), form.CommandBar().ID(), form.TapModeSelector().ID(),
                          form.CommentarySelector().ID()};
    for (const TipRow& row : kTipRows) {
        HotspotRegion region{};
        region.id = barIDs[static_cast<u8>(row.bar)];
        region.subID = row.subID ? row.subID : region.id;
        region.textID = row.textID;
        AddRegions(&region, 1);
    }
    SetToolbarTooltips(form.NavigationBar().BarID(), form.NavigationBar().GetSafeHwnd());
}

void CReadingTipGadget::Update()
{
    CReadingForm& form = *m_readingForm;
    Popup().Hide();
    Popup().GetTextView()->SetText(nullptr);
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect cover{1, 1, static_cast<i16>(w - 2), static_cast<i16>(h - 2)};
    SetBounds(m_form->GetSafeHwnd(), &cover);
    const PalRect area{1, 1, static_cast<i16>(w - 6), static_cast<i16>(h - 6)};
    Popup().SetPlacementBounds(&area);

    CUiServices* ui = UiServices();
    const u16 menuBarID = form.NavigationBar().BarID();
    if (HotspotRegion* bar = FindRegion(menuBarID, menuBarID)) {
        form.NavigationBar().GetBarRect(0, &bar->bounds);
        AdjustRect(ui, &bar->bounds);
    }
    const u16 commandBarID = form.CommandBar().ID();
    if (HotspotRegion* bar = FindRegion(commandBarID, commandBarID)) {
        // A hidden toolbar has no band to be found in.
        bar->bounds = form.CommandBar().IsVisible() ? form.CommandBar().BarRect() : PalRect{};
        AdjustRect(ui, &bar->bounds);
    }
    RefreshRegions();
    Show(m_form->GetSafeHwnd());
}

void CReadingTipGadget::RefreshRegions()
{
    CReadingForm& form = *m_readingForm;
    Popup().GetTextView()->SetTextSize(form.Reader()->GetDisplayPrefs().textSize);
    CMenuBar& menuBar = form.NavigationBar();
    CReadingCommandBar& commandBar = form.CommandBar();
    CSelectorGadget* selectors[] = {&form.TapModeSelector(), &form.CommentarySelector()};
    for (const TipRow& row : kTipRows) {
        if (!row.subID)
            continue;
        switch (row.bar) {
        case TipBar::menuBar:
            // The menu bar answers a zero rectangle for a button it does not show.
            if (HotspotRegion* region = FindRegion(menuBar.BarID(), row.subID))
                menuBar.GetButtonRect(&region->bounds, row.subID);
            break;
        case TipBar::commandBar:
            // A hidden toolbar keeps its buttons' places: none of them may be found there.
            if (HotspotRegion* region = FindRegion(commandBar.ID(), row.subID)) {
                region->bounds = PalRect{};
                if (commandBar.IsVisible())
                    commandBar.GetButtonBounds(&region->bounds, row.subID);
            }
            break;
        case TipBar::tapModeSelector:
        case TipBar::commentarySelector: {
            CSelectorGadget* selector = selectors[row.bar == TipBar::tapModeSelector ? 0 : 1];
            // A selector that stands on the menu bar has no place on the form: its parts
            // would otherwise cover the form's corner.
            if (HotspotRegion* region = FindRegion(selector->ID(), row.subID)) {
                PalRect place{};
                selector->GetBounds(m_form->GetSafeHwnd(), &place);
                region->bounds = PalRect{};
                if (place.width > 0 && place.height > 0)
                    selector->GetControlBounds(&region->bounds, row.subID);
            }
            break;
        }
        }
    }
    SetToolbarTooltips(menuBar.BarID(), menuBar.GetSafeHwnd());
}

bool CReadingTipGadget::PreviewEvent(PalEvent* event)
{
    if (event->eType != penDownEvent || !TipsEnabled())
        return false;
    ReaderPrefs& prefs = m_readingForm->Reader()->Prefs();
    return HandlePenDownCountingHints(event, &prefs.tipHintsShown, prefs.tipHintLimit);
}

bool CReadingTipGadget::HandleEvent(PalEvent* event)
{
    if (event->eType != textViewTapEvent || ReadTextViewTap(*event).viewID != kReadingTipsPopupID)
        return false;
    Popup().Hide();
    Popup().GetTextView()->SetText(nullptr);
    return true;
}
