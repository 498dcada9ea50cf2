// The main pane's text selection by pen, lent to the highlight command, and the three copy
// commands that put Bible text on the clipboard.
#include <cstring>
#include <string>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/ClipboardShims.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/StripMarkup.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationCommands.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"

namespace {

// Pen and tap events pass through RouteTapToSelection into m_selection, which holds a start and
// end offset in the text of the first pane. OnCopyHighlight reads those offsets back and copies
// the displayed text between them. The two verse copies ignore the selection and decompress their
// text from the main Bible, one for the current verse and one for the verse list of the current
// history entry. Each copy empties the clipboard before it appends, and a failed write ends in
// ReportFailedCopy.
constexpr u16 kAlertNothingSelected = 1040;
constexpr u16 kAlertCopyFailed = 1052;
constexpr u16 kClipboardOK = 0;

// A verse's text in the main Bible without its markup, as a new block; null when the Bible
// holds no text for it.
char* PlainVerseText(CReadingHost& app, u16 verse)
{
    BibleSource* bible = app.GetMainBible();
    if (!bible || !bible->IsTextOpen())
        return nullptr;
    const SectionPosition position = app.GetVersification()->SectionOfVerse(verse);
    CBibleTextSection& section = bible->TextModule()->Text();
    const TextAddress address = section.VerseTextAddress({position.section, position.verseInSection});
    // The caller owns the block and releases it with MemBlockFree. A verse without an address
    // never reaches Decompress.
    char* text = IsNoAddress(address) ? nullptr : section.Decompress(address);
    if (text)
        StripMarkup(text);
    return text;
}

// Counting stops at 65535, so the cast cannot wrap: 70000 characters give 65535, not 4464.
u16 Length(const char* text) { return static_cast<u16>(strnlen(text, 0xFFFF)); }

// Replaces what the clipboard holds; the append that follows the emptying tells whether the
// text got there.
bool ReplaceClipboardText(const char* text)
{
    // The two calls report success in opposite ways, nonzero from the first and zero from the
    // second, so only the second is compared with kClipboardOK.
    return ClipboardAddItem(kClipboardTextFormat, "", 0) &&
           ClipboardAppendItem(kClipboardTextFormat, text, Length(text)) == kClipboardOK;
}

// A copy that could not be made whole leaves nothing behind that could pass for it.
void ReportFailedCopy()
{
    ClipboardAddItem(kClipboardTextFormat, "", 0);
    FrmAlert(kAlertCopyFailed);
}

}  // namespace

bool CReadingForm::RouteTapToSelection(PalEvent* event)
{
    const u32 type = event->eType;
    const bool penOrTap =
        type == penDownEvent || type == penMoveEvent || type == penUpEvent || type == textViewTapEvent;
    // False leaves the event to the caller; m_selection stays untouched while a popup is up, the
    // tap mode is 0 or another form is active.
    if (!penOrTap || IsPopupShown() || m_host->GetTapMode() == 0 || FrmGetActiveFormID() != kReadingFormID)
        return false;
    i16 point[2] = {event->screenX, event->screenY};
    // A text view tap brings its own coordinates, which replace the screen position; only the pen
    // events go through AdjustCoordinates.
    if (event->eType == textViewTapEvent) {
        const TextViewTap tap = ReadTextViewTap(*event);
        point[0] = tap.x;
        point[1] = tap.y;
    } else if (CUiServices* ui = UiServices()) {
        ui->AdjustCoordinates(3, 2, point);
    }
    if (!m_selection.Track(point[0], point[1], static_cast<u16>(event->eType)))
        return false;
    m_pane1.RedrawIfDirty();
    return true;
}

void CReadingForm::GetSelection(u16* start, u16* end)
{
    *start = m_selection.Start();
    *end = m_selection.End();
}

bool CReadingForm::MapSelection(u16 start, u16 end, BookmarkRange* range)
{
    // The offsets count in the first pane's text, so they have to be mapped by that pane's
    // formatter.
    return MapSelectionToRange(m_verseFormatter1, start, end, range);
}

void CReadingForm::ClearSelection() { m_selection.Reset(); }

void CReadingForm::OnCopyVerses()
{
    CReferencesDatabase* references = m_host->GetReferencesDatabase();
    CHistoryList* history = references && references->IsOpen() ? references->GetHistory() : nullptr;
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    if (!current || current->Kind() != kLocationBiblePosition || current->DataLength() == 0)
        return;
    // The history is read from the user's database: its list is checked before it is expanded.
    if (CheckedPackedListLength(current->Data(), current->DataLength()) == 0)
        return;
    u16* verses = m_host->GetReferenceFormatter()->ExpandList(m_host->GetMainBible()->BookTable(),
                                                                 current->Data());
    // The block carries no count of its own, so its size gives it: 6 bytes hold three verses.
    const u32 count = verses ? MemBlockSize(verses) / sizeof(u16) : 0;
    if (count == 0) {
        MemBlockFree(verses);
        return;
    }
    // Emptied once before the loop, as every verse is appended to what is already there. The first
    // failed write ends the loop, and ReportFailedCopy then clears the verses already written.
    bool whole = ClipboardAddItem(kClipboardTextFormat, "", 0);
    for (u32 i = 0; i < count && whole; ++i) {
        char* text = PlainVerseText(*m_host, verses[i]);
        // A verse without text is passed over and does not count as a failure.
        if (!text)
            continue;
        whole = ClipboardAppendItem(kClipboardTextFormat, text, Length(text)) == kClipboardOK &&
                ClipboardAppendItem(kClipboardTextFormat, "\n", 1) == kClipboardOK;
        MemBlockFree(text);
    }
    MemBlockFree(verses);
    if (!whole)
        ReportFailedCopy();
}

void CReadingForm::OnCopyActiveVerse()
{
    const u16 verse = m_host->GetCurrentVerse();
    // 0xFFFF stands for no current verse.
    if (verse == 0xFFFF)
        return;
    char* text = PlainVerseText(*m_host, verse);
    if (!text)
        return;
    if (!ReplaceClipboardText(text))
        ReportFailedCopy();
    MemBlockFree(text);
}

void CReadingForm::OnCopyHighlight()
{
    if (m_host->GetTapMode() == 0)
        return;
    const u16 start = m_selection.Start();
    const u16 end = m_selection.End();
    // Both offsets at zero mean nothing is selected, the one refusal here that is told to the
    // user; the later ones return silently.
    if (start == 0 && end == 0) {
        FrmAlert(kAlertNothingSelected);
        RequestRelayout();
        return;
    }
    // With end above start, the subtraction below cannot wrap. The start must also fall on a verse
    // entry of the formatter.
    if (end <= start || !m_verseFormatter1.FindVerseEntryAt(start))
        return;
    const u16 length = static_cast<u16>(end - start);
    // One zero byte more than the text keeps it terminated: offsets 120 to 150 give 30 characters
    // in 31 bytes.
    std::string bytes(length + 1u, '\0');
    if (!m_pane1.CopyText(bytes.data(), start, length))
        return;
    // This pass takes a counted length, while StripMarkup relies on the terminating zero.
    StripHiddenMarkup(reinterpret_cast<u8*>(bytes.data()), length);
    StripMarkup(bytes.data());
    // c_str() is measured up to its first zero, so text shortened by the stripping is copied
    // without the leftover tail, though the string's own size has not changed.
    if (!ReplaceClipboardText(bytes.c_str()))
        ReportFailedCopy();
}
