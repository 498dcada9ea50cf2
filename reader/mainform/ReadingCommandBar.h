// The command toolbar of the main reading form: one row of picture buttons at the top or the
// bottom of the display, shown as the toolbar settings and the input panel allow. It names the
// Bible or commentary on display, shows the three display switches by their pictures, marks the
// current highlight category with a colour sample, and turns into Pause/Resume and Stop while
// reading mode runs.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"
#include "resources/bible/mainform_ids.h"

class CCommandBarHost;

constexpr u16 kReadingCommandBarID = 1011;
constexpr u16 kReadingToolbarHeight = 16;
constexpr u32 kCommandBarBackground = 0xECE9D8;

// The buttons' command ids, left to right.
enum CommandBarButton : u16 {
    kCmdPauseResume = 34763,
    kCmdStop = 34762,
    kCmdBibleName = 57445,
    kCmdBrowseMarks = 34764,
    kCmdPrevious = IDM_VIEW_PREVIOUS,
    kCmdNext = IDM_VIEW_NEXT,
    kCmdAddToBookmarks = IDM_VIEW_ADD_TO_BOOKMARKS,
    kCmdBookmarks = IDM_VIEW_BOOKMARKS,
    kCmdEditCategory = IDM_VIEW_EDIT_CATEGORY,
    kCmdStrongs = 34765,
    kCmdCrossReferences = 34766,
    kCmdFootnotes = 34767,
    kCmdCopyActiveVerse = IDM_EDIT_COPY_ACTIVE_VERSE,
};

// The buttons' pictures (bitmap resources).
enum CommandBarPicture : u16 {
    kPicBrowseMarks = 1302,
    kPicPrevious = 1238,
    kPicNoPrevious = 1280,
    kPicNext = 1240,
    kPicNoNext = 1282,
    kPicAddToBookmarks = 1242,
    kPicBookmarks = 1244,
    kPicCopyActiveVerse = 1246,
    kPicEditCategory = 1286,
    kPicStrongsHidden = 1248,
    kPicStrongsShown = 1250,
    kPicCrossReferencesShown = 1254,
    kPicCrossReferencesHidden = 1256,
    kPicFootnotesShown = 1258,
    kPicFootnotesHidden = 1260,
    kPicResume = 1306,
    kPicStop = 1308,
    kPicPause = 1310,
};

// What a pen-down on the reading buttons asks of reading mode.
enum ReadingButtonAction : u32 {
    kReadingActionNone = 0,
    kReadingActionResume = 1,
    kReadingActionStop = 2,
    kReadingActionPause = 3,
};

class CReadingCommandBar : public CButtonBarGadget {
public:
    CReadingCommandBar(CPALForm* form, u16 gadgetID, CCommandBarHost& app) : CButtonBarGadget(form, gadgetID), m_host(app) {}

    // Builds the row of buttons.
    void Open() override;
    // The form places the bar before the panes (Layout); the gadget pass has nothing to do.
    void Update() override {}
    // Places and shows the bar when the settings want it, else hides it.
    void Layout();
    const PalRect& BarRect() const { return m_barRect; }

    // Texts, pictures and visibility after the place, the tap mode, the marks or the
    // preferences changed; nothing while the main Bible is closed.
    void RefreshButtons();
    // The three display switches: hidden while the open Bibles lack the feature.
    void RefreshToggleButtons();
    // Reading mode's two buttons alone, Pause while it runs and Resume while paused; redraws.
    void ShowReadingButtons(bool paused);
    // Back to the reading buttons hidden and the others as the place wants them.
    void HideReadingButtons();
    // For the reading-mode loops: true when a pen-down lies on Stop or Pause/Resume of the
    // shown bar, with what it asks.
    bool ReadingButtonAt(const PalEvent* event, u32* action);

    // The current highlight category's colour sample on Add To Bookmarks, Copy Active Verse
    // and the browse toggle while a tap mode is on.
    void DrawButtonBitmap(CUiServices* ui, u16 bitmapID, i16 x, i16 y, u32 transparentColor, i16 width,
                          i16 height) override;

private:
    void SetPicture(u16 command, u16 bitmapID);
    void SetShown(u16 command, bool shown);
    void SetText(u16 command, const char* text, u32 length);
    // The short name of the Bible or commentary on display, when the catalogue knows it.
    void RefreshName(u16 locationKind);
    // The category whose sample goes on that picture; false when it gets none.
    bool SampleCategory(u16 bitmapID, u16* category);

    CCommandBarHost& m_host;
    PalRect m_barRect{};
};

// Whether the settings want the bar: shown, or shown while the input panel is down, and not
// while manual reading runs.
bool IsCommandBarWanted(u32 setting, bool panelShown, u32 readingState, u32 readingMode);
