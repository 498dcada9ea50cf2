/*
 * Builds the default preferences, repairs a loaded record against them, and works on the selection
 * record as a row of u32 slots. The slot functions for clearing, comparing and copying turn a mode
 * into one byte range, so they agree on which slots a mode owns. Repair goes field by field and
 * takes the replacement from a second record passed as defaults, which therefore has to be filled
 * beforehand and hold valid values itself. No state is kept between calls.
 */
#include "content/userdata/ReaderPrefs.h"

#include <cstring>

#include "content/sources/SourceHost.h"

namespace {

// Medium text by paragraphs in colour; the marks, Strong's setting, bold text and the kept
// last line are what the view wants.
DisplayPrefs DisplayDefaults(u8 showMarks, u32 strongsNumbers, u8 bold, u8 viewLastLine)
{
    DisplayPrefs display{};
    display.textSize = 1;
    display.showCrossReferences = showMarks;
    display.showFootnotes = showMarks;
    display.strongsNumbers = strongsNumbers;
    display.arrangeTextBy = kArrangeByParagraphs;
    display.boldFormatting = bold;
    display.applyColours = 1;
    display.viewLastLine = viewLastLine;
    return display;
}

// Slots [first, first + count) belong to the mode.
void ModeSlots(u32 mode, u16* first, u16* count)
{
    switch (mode) {
    case kProductConcordance:
        *first = kSlotConcordance;
        *count = 2;
        break;
    case kProductExplorer:
        *first = kSlotExplorer;
        *count = 1;
        break;
    // A mode other than the two above gets the reader's slots, 0 up to and including the
    // commentary, so the count is 8 + 1 = 9.
    default:
        *first = kSlotBible;
        *count = kSlotCommentary + 1;
        break;
    }
}

// Concordance mode gives offset 36 and 8 bytes, all gives 0 and 48. This relies on SelectionRecord
// being twelve u32 fields without padding, in the order of SelectionSlotIndex.
void SlotRange(u32 mode, bool all, std::size_t* offset, std::size_t* bytes)
{
    u16 first = 0;
    u16 count = kSelectionSlotCount;
    if (!all)
        ModeSlots(mode, &first, &count);
    *offset = first * sizeof(u32);
    *bytes = count * sizeof(u32);
}

// Both bounds are inclusive, and the fallback is stored without being tested.
template <typename T>
void KeepInRange(T* value, T lowest, T highest, T fallback)
{
    if (*value < lowest || *value > highest)
        *value = fallback;
}

void KeepDisplayInRange(DisplayPrefs* display, const DisplayPrefs& defaults)
{
    KeepInRange<u32>(&display->textSize, 0, 2, defaults.textSize);
    KeepInRange<u32>(&display->strongsNumbers, kStrongsNumbers, kStrongsHidden, defaults.strongsNumbers);
    KeepInRange<u32>(&display->arrangeTextBy, kArrangeByParagraphs, kArrangeByVerses, defaults.arrangeTextBy);
}

constexpr u8 kLastTapMode = 4;

template <typename List>
bool TapModeListValid(const List& list)
{
    // The ids are single bytes, so sizeof is also their number. Testing the count first keeps the
    // loop inside the array: a count of 4 fails for the recent list, which holds 3, but fits the
    // history list, which holds 5.
    if (list.count > sizeof(list.ids))
        return false;
    for (u16 i = 0; i < list.count; ++i)
        if (list.ids[i] > kLastTapMode)
            return false;
    return true;
}

}  // namespace

// A slot past the last reads as 0, the value for no database; SetSelectionSlot ignores such a
// slot.
u32 GetSelectionSlot(const SelectionRecord& record, u16 slot)
{
    u32 value = 0;
    if (slot < kSelectionSlotCount)
        std::memcpy(&value, reinterpret_cast<const u8*>(&record) + slot * sizeof(u32), sizeof value);
    return value;
}

void SetSelectionSlot(SelectionRecord* record, u16 slot, u32 value)
{
    if (slot < kSelectionSlotCount)
        std::memcpy(reinterpret_cast<u8*>(record) + slot * sizeof(u32), &value, sizeof value);
}

void ClearSelectionSlots(SelectionRecord* record, u32 mode, bool all)
{
    std::size_t offset = 0, bytes = 0;
    SlotRange(mode, all, &offset, &bytes);
    std::memset(reinterpret_cast<u8*>(record) + offset, 0, bytes);
}

bool SelectionSlotsDiffer(const SelectionRecord& a, const SelectionRecord& b, u32 mode, bool all)
{
    std::size_t offset = 0, bytes = 0;
    SlotRange(mode, all, &offset, &bytes);
    return std::memcmp(reinterpret_cast<const u8*>(&a) + offset, reinterpret_cast<const u8*>(&b) + offset, bytes) != 0;
}

// Slots outside the mode's range keep their values in the target. The two records must be
// distinct, as memcpy does not allow overlap.
void CopySelectionSlots(SelectionRecord* to, const SelectionRecord& from, u32 mode, bool all)
{
    std::size_t offset = 0, bytes = 0;
    SlotRange(mode, all, &offset, &bytes);
    std::memcpy(reinterpret_cast<u8*>(to) + offset, reinterpret_cast<const u8*>(&from) + offset, bytes);
}

void FillDefaultPreferences(ReaderPrefs* prefs, u32 readingSpeed, u32 readingMode)
{
    *prefs = ReaderPrefs{};
    prefs->display = DisplayDefaults(1, kStrongsNumbers, 0, 1);
    prefs->concordanceTextSize = 1;
    prefs->useDefaultTranslation = 1;
    prefs->showVerseExcerpt = 1;
    prefs->wordsBefore = 3;
    prefs->wordsAfter = 2;
    prefs->searchRangeTreeBits = 0xFFFF;
    prefs->readingSpeed = readingSpeed;
    // Unlike the main display, reading mode starts without marks or Strong's numbers, in bold, and
    // does not keep the last line.
    prefs->readingDisplay = DisplayDefaults(0, kStrongsHidden, 1, 0);
    prefs->readingMode = readingMode;
    prefs->lookupWordMode = 5;
    prefs->commandToolbar = kToolbarShow;
    prefs->tipHintLimit = 3;
    prefs->booksTipHintLimit = 1;
    prefs->toolbarPosition = kToolbarBottom;
    // Two ids are in use, 0 as the newest and then 4; the third byte is filler beyond the count.
    // The history list stays empty from the reset above, which also passes TapModeListValid.
    prefs->tapModeRecent = TapModeRecentList{2, {0, 4, 0}};
}

void TakeDefaultsForOutOfRange(ReaderPrefs* prefs, const ReaderPrefs& defaults)
{
    KeepDisplayInRange(&prefs->display, defaults.display);
    KeepDisplayInRange(&prefs->readingDisplay, defaults.readingDisplay);
    KeepInRange<u32>(&prefs->concordanceTextSize, 0, 2, defaults.concordanceTextSize);
    KeepInRange<u8>(&prefs->wordsBefore, 2, 5, defaults.wordsBefore);
    KeepInRange<u8>(&prefs->wordsAfter, 2, 5, defaults.wordsAfter);
    KeepInRange<u32>(&prefs->readingMode, kReadingManual, kReadingScreenWrap, defaults.readingMode);
    KeepInRange<u32>(&prefs->commandToolbar, kToolbarHide, kToolbarAutoShow, defaults.commandToolbar);
    KeepInRange<u32>(&prefs->toolbarPosition, kToolbarTop, kToolbarBottom, defaults.toolbarPosition);
    if (!TapModeListValid(prefs->tapModeRecent))
        prefs->tapModeRecent = defaults.tapModeRecent;
    if (!TapModeListValid(prefs->tapModeHistory))
        prefs->tapModeHistory = defaults.tapModeHistory;
    // Each rule falls back to the style of the same index in defaults, and only the underline kind
    // is replaced; its colours and flags stay as stored.
    for (u16 i = 0; i < kMorphologyRuleCount; ++i)
        KeepInRange<u16>(&prefs->morphologyStyles[i].underlineStyle, 0, 5,
                         defaults.morphologyStyles[i].underlineStyle);
}
