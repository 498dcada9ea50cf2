// The reader's preferences record: every setting of the user and the databases to open at the
// next start. It is a stored format (the installer writes its first 296 bytes), so every field
// keeps its offset; the record is little-endian with natural alignment and explicit padding.
#pragma once

#include <cstddef>

#include "content/userdata/DisplayPrefs.h"

constexpr u16 kReaderPrefsID = 4;
constexpr u16 kReaderPrefsSize = 6024;
// How the user knows the record when it is found damaged.
constexpr char kReaderPrefsWhat[] = "preferences";
constexpr u16 kMorphologyRuleCount = 217;
constexpr u32 kNoStyleColour = 0xFF000000;

// The databases to open, one u32 per kind, 0 for none: type codes, except the dictionary and
// image masks (bit i selects catalogue record i) and the commentary group id.
struct SelectionRecord {
    u32 bible{};
    u32 bibleCompanion{};
    u32 secondBible{};
    u32 secondBibleCompanion{};
    u32 crossReferences{};
    u32 strongsLexicon{};
    u32 dictionary{};
    u32 images{};
    u32 commentary{};
    u32 concordance{};
    u32 strongsConcordance{};
    u32 explorer{};
};
static_assert(sizeof(SelectionRecord) == 48);

enum SelectionSlotIndex : u16 {
    kSlotBible = 0,
    kSlotBibleCompanion = 1,
    kSlotSecondBible = 2,
    kSlotSecondBibleCompanion = 3,
    kSlotCrossReferences = 4,
    kSlotStrongsLexicon = 5,
    kSlotDictionary = 6,
    kSlotImages = 7,
    kSlotCommentary = 8,
    kSlotConcordance = 9,
    kSlotStrongsConcordance = 10,
    kSlotExplorer = 11,
    kSelectionSlotCount = 12,
};

u32 GetSelectionSlot(const SelectionRecord& record, u16 slot);
void SetSelectionSlot(SelectionRecord* record, u16 slot, u32 value);
// all: every slot; otherwise the slots of the ProductMode (reader 0-8, concordance 9-10,
// explorer 11).
void ClearSelectionSlots(SelectionRecord* record, u32 mode, bool all);
bool SelectionSlotsDiffer(const SelectionRecord& a, const SelectionRecord& b, u32 mode, bool all);
void CopySelectionSlots(SelectionRecord* to, const SelectionRecord& from, u32 mode, bool all);

// One Greek morphology rule's style as stored: its colours lie at 2-byte boundaries, so they
// are kept as two halves, low half first, and read through the accessors.
struct StoredHighlightStyle {
    u16 underlineStyle{};  // 0 none, 1-5 the underline kinds of the highlight categories
    u16 reserved2{};
    u8 use{};
    u8 hasTextColour{};
    u16 textColour[2]{0, 0xFF00};
    u8 hasBackgroundColour{};
    u8 reserved11{};
    u16 backgroundColour[2]{0, 0xFF00};
    u8 hasUnderlineColour{};
    u8 reserved17{};
    u16 underlineColour[2]{0, 0xFF00};
    u16 runFlags[2]{};

    void Reset() { *this = StoredHighlightStyle{}; }
    u32 TextColour() const { return Join(textColour); }
    u32 BackgroundColour() const { return Join(backgroundColour); }
    u32 UnderlineColour() const { return Join(underlineColour); }
    void SetTextColour(u32 colour) { Split(colour, textColour); }
    void SetBackgroundColour(u32 colour) { Split(colour, backgroundColour); }
    void SetUnderlineColour(u32 colour) { Split(colour, underlineColour); }

private:
    static u32 Join(const u16 (&halves)[2]) { return halves[0] | static_cast<u32>(halves[1]) << 16; }
    static void Split(u32 colour, u16 (&halves)[2]) {
        halves[0] = static_cast<u16>(colour);
        halves[1] = static_cast<u16>(colour >> 16);
    }
};
static_assert(sizeof(StoredHighlightStyle) == 26);
static_assert(offsetof(StoredHighlightStyle, textColour) == 6);
static_assert(offsetof(StoredHighlightStyle, backgroundColour) == 12);
static_assert(offsetof(StoredHighlightStyle, underlineColour) == 18);
static_assert(offsetof(StoredHighlightStyle, runFlags) == 22);

// The tap-mode selector's lists: a count, then item ids newest first.
struct TapModeRecentList {
    u16 count;
    u8 ids[3];
} __attribute__((packed));
static_assert(sizeof(TapModeRecentList) == 5);

struct TapModeHistoryList {
    u16 count;
    u8 ids[5];
} __attribute__((packed));
static_assert(sizeof(TapModeHistoryList) == 7);

enum ReadingModeKind : u32 { kReadingManual = 0, kReadingAutoScroll = 1, kReadingScreenWrap = 2 };
enum CommandToolbarMode : u32 { kToolbarHide = 0, kToolbarShow = 1, kToolbarAutoShow = 2 };
enum ToolbarPosition : u32 { kToolbarTop = 0, kToolbarBottom = 1 };

// A default-built record is all zero but for the morphology styles, which are reset; the
// default settings come from FillDefaultPreferences.
struct ReaderPrefs {
    u32 reserved{};
    SelectionRecord selection{};
    u8 singlePane{};  // 1: only the main pane although a second Bible is open
    u8 padding53[3]{};
    DisplayPrefs display{};
    u8 exchangeJogDial{};
    u8 padding77{};
    u16 currentCategory{};
    u32 concordanceTextSize{};  // 0 smaller, 1 medium, 2 larger
    u8 concordanceBold{};
    u8 padding85{};
    u16 concordanceTopLine{};
    u8 useDefaultTranslation{};
    u8 showVerseExcerpt{};
    u8 wordsBefore{};  // 2 to 5
    u8 wordsAfter{};   // 2 to 5
    u16 searchRangeTreeBits{};
    u8 searchHistory[128]{};  // the lookup entry's history, in the entry gadget's format
    u8 reserved222[10]{};
    u32 readingSpeed{};  // ms per reading-mode step
    DisplayPrefs readingDisplay{};
    u32 readingMode{};  // ReadingModeKind
    u16 lookupWordMode{};
    u8 padding262[2]{};
    u32 commandToolbar{};  // CommandToolbarMode
    u16 imageAdvisoryAnswer{};
    u8 reserved270[6]{};
    u8 explorerState[8]{};  // the explorer's current group (4 bytes) and topic (4 bytes) addresses
    u16 reserved284{};
    u16 tipHintLimit{};
    u16 tipHintsShown{};
    u16 booksTipHintLimit{};
    u16 booksTipHintsShown{};
    u16 reserved294{};
    u32 toolbarPosition{};  // ToolbarPosition
    TapModeRecentList tapModeRecent{};
    u8 padding305[3]{};
    TapModeHistoryList tapModeHistory{};
    u8 reserved315[5]{};
    u16 readingNoticeDone{};
    u8 morphologyRuleBits[28]{};
    StoredHighlightStyle morphologyStyles[kMorphologyRuleCount];
    u8 ruleTreeBits[28]{};
    u8 greekHighlighting{};
    u8 padding6021{};
    u16 highlightTipDone{};
};

static_assert(sizeof(ReaderPrefs) == kReaderPrefsSize);
static_assert(offsetof(ReaderPrefs, selection) == 4);
static_assert(offsetof(ReaderPrefs, singlePane) == 52);
static_assert(offsetof(ReaderPrefs, display) == 56);
static_assert(offsetof(ReaderPrefs, exchangeJogDial) == 76);
static_assert(offsetof(ReaderPrefs, currentCategory) == 78);
static_assert(offsetof(ReaderPrefs, concordanceTextSize) == 80);
static_assert(offsetof(ReaderPrefs, concordanceBold) == 84);
static_assert(offsetof(ReaderPrefs, concordanceTopLine) == 86);
static_assert(offsetof(ReaderPrefs, useDefaultTranslation) == 88);
static_assert(offsetof(ReaderPrefs, showVerseExcerpt) == 89);
static_assert(offsetof(ReaderPrefs, wordsBefore) == 90);
static_assert(offsetof(ReaderPrefs, wordsAfter) == 91);
static_assert(offsetof(ReaderPrefs, searchRangeTreeBits) == 92);
static_assert(offsetof(ReaderPrefs, searchHistory) == 94);
static_assert(offsetof(ReaderPrefs, reserved222) == 222);
static_assert(offsetof(ReaderPrefs, readingSpeed) == 232);
static_assert(offsetof(ReaderPrefs, readingDisplay) == 236);
static_assert(offsetof(ReaderPrefs, readingMode) == 256);
static_assert(offsetof(ReaderPrefs, lookupWordMode) == 260);
static_assert(offsetof(ReaderPrefs, commandToolbar) == 264);
static_assert(offsetof(ReaderPrefs, imageAdvisoryAnswer) == 268);
static_assert(offsetof(ReaderPrefs, explorerState) == 276);
static_assert(offsetof(ReaderPrefs, tipHintLimit) == 286);
static_assert(offsetof(ReaderPrefs, tipHintsShown) == 288);
static_assert(offsetof(ReaderPrefs, booksTipHintLimit) == 290);
static_assert(offsetof(ReaderPrefs, booksTipHintsShown) == 292);
static_assert(offsetof(ReaderPrefs, toolbarPosition) == 296);
static_assert(offsetof(ReaderPrefs, tapModeRecent) == 300);
static_assert(offsetof(ReaderPrefs, tapModeHistory) == 308);
static_assert(offsetof(ReaderPrefs, readingNoticeDone) == 320);
static_assert(offsetof(ReaderPrefs, morphologyRuleBits) == 322);
static_assert(offsetof(ReaderPrefs, morphologyStyles) == 350);
static_assert(offsetof(ReaderPrefs, ruleTreeBits) == 5992);
static_assert(offsetof(ReaderPrefs, greekHighlighting) == 6020);
static_assert(offsetof(ReaderPrefs, highlightTipDone) == 6022);

// Within each DisplayPrefs of the record.
static_assert(offsetof(DisplayPrefs, textSize) == 0);
static_assert(offsetof(DisplayPrefs, showCrossReferences) == 4);
static_assert(offsetof(DisplayPrefs, showFootnotes) == 5);
static_assert(offsetof(DisplayPrefs, strongsNumbers) == 8);
static_assert(offsetof(DisplayPrefs, arrangeTextBy) == 12);
static_assert(offsetof(DisplayPrefs, boldFormatting) == 16);
static_assert(offsetof(DisplayPrefs, applyColours) == 17);
static_assert(offsetof(DisplayPrefs, viewLastLine) == 18);
static_assert(offsetof(DisplayPrefs, markUserNotes) == 19);

// The default record. The two computed defaults come from the caller: the reading speed (200
// with the PAL's 1000 ticks a second) and the reading mode (auto scroll when drawing goes
// through an off-screen bitmap).
void FillDefaultPreferences(ReaderPrefs* prefs, u32 readingSpeed, u32 readingMode);

// A stored record is taken as it is, except that a value which picks a table entry or a
// control's row and lies outside its range is replaced by the value in defaults; a bad
// tap-mode list is replaced whole.
void TakeDefaultsForOutOfRange(ReaderPrefs* prefs, const ReaderPrefs& defaults);
