/*
 * Prints what the reader shows as lines of text on standard output, each beginning with a word
 * that names its kind. Some lines come as things happen, from the listener callbacks and the event
 * hooks; a snapshot instead walks the open reading form and prints its state in one go. Both paths
 * end in one output function, governed by a switch for the whole program that is off until Enable
 * is called. The last verse reported is remembered, so that a verse change repeating it prints
 * nothing.
 */
#include "reader/main/RunReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/system/ClipboardShims.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/ShownLines.h"
#include "content/references/LocationRecord.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/WinUser.h"
#include "reader/common/BiblePosition.h"
#include "reader/app/ReaderApp.h"
#include "reader/mainform/ReadingForm.h"

namespace {

constexpr u16 kStrongsLinkKind = 7;

bool g_reporting = false;

void ReportLine(const std::string& line)
{
    // The switch is tested only here: while it is off, callers still walk the views and build
    // their text, and just the output is dropped.
    if (!g_reporting)
        return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so that a program reading through a pipe gets each line at once and an
    // abrupt end loses none already reported.
    std::fflush(stdout);
}

std::string FourChars(u32 code)
{
    std::string text;
    // The highest byte comes first: 0x41424344 gives "ABCD". Bytes outside printable ASCII become
    // question marks, so the result is four characters long whatever the code.
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>(code >> shift & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

// The lines of the view from its top line down to its bottom, each as it reads.
void ReportViewLines(const char* name, CTextView& view)
{
    for (const std::string& line : ShownLineTexts(view)) {
        std::string shown;
        // Replacement goes byte by byte, so a character stored in several bytes prints as that
        // many question marks.
        for (const char c : line)
            shown += static_cast<unsigned char>(c) < 0x80 && static_cast<unsigned char>(c) >= 0x20 ? c : '?';
        ReportLine(std::string(name) + ": " + shown);
    }
}

// A Strong's number as the text shows it: codes up to 10000 numbers are Hebrew, the rest Greek.
std::string StrongsName(u32 code)
{
    // A code is five times the number plus a letter: 127 gives 25 remainder 2, "H25b"; 50125 gives
    // 10025 remainder 0, "G25". Number 10000 itself still counts as Hebrew.
    const u32 number = code / 5;
    std::string name = number > 10000 ? "G" + std::to_string(number - 10000) : "H" + std::to_string(number);
    if (code % 5 != 0)
        name += static_cast<char>('a' + code % 5 - 1);
    return name;
}

// One point of each footnote and cross-reference mark on the view's screen, "link: NAME KIND X Y"
// in screen coordinates, and of each Strong's number, "link: NAME 7 X Y G25", found by asking the
// view's formatter what lies under points along the middle of every line shown: the same
// question a tap asks.
void ReportViewLinks(const char* name, CReadingForm& form, CTextView& view)
{
    CTextFormatter* formatter = view.Formatter();
    if (!formatter || !view.Text())
        return;
    RECT window{};
    GetWindowRect(form.GetSafeHwnd(), &window);
    const PalRect& bounds = view.Bounds();
    // Marks already printed, by kind and value. A mark covers many of the points asked about, and
    // only its first point is reported; a number that occurs again further down is not listed
    // twice.
    std::vector<std::pair<u16, u32>> seen;
    i32 y = bounds.y;
    // Stops at the first line that does not fit wholly within the view, so no point is given on a
    // line cut off at the bottom.
    for (u32 i = view.TopLine(); i < view.Lines().Count() && y + view.Lines()[i].height <= bounds.y + bounds.height; ++i) {
        const i32 middle = y + view.Lines()[i].height / 2;
        y += view.Lines()[i].height;
        for (i32 x = bounds.x + 1; x < bounds.x + bounds.width - kTextViewScrollBarWidth; x += 2) {
            // The point is packed with x in the low 16 bits and y in the high 16: x 10 and y 300
            // make 0x012C000A.
            u32 point = u32(u16(x)) | u32(u16(middle)) << 16;
            LocationRecord* link = formatter->LinkAt(&view, &point);
            if (!link)
                continue;
            const u16 kind = link->Kind();
            u32 value = link->Value();
            // The full 32-bit code is taken from the record's data. A record of this kind with
            // fewer than four bytes of data is not counted as a mark and prints nothing.
            const bool strongs = kind == kStrongsLinkKind && link->DataLength() >= sizeof value;
            if (strongs)
                std::memcpy(&value, link->Data(), sizeof value);
            // LinkAt's record is released here on every pass, so kind, value and data have to be
            // copied out before this point.
            LocationRecord::Free(link);
            const bool mark = kind == 4 || kind == 5 || kind == 6 || strongs;
            if (!mark || std::find(seen.begin(), seen.end(), std::make_pair(kind, value)) != seen.end())
                continue;
            seen.emplace_back(kind, value);
            ReportLine(std::string("link: ") + name + " " + std::to_string(kind) + " " + std::to_string(x + window.left) +
                       " " + std::to_string(middle + window.top) + (strongs ? " " + StrongsName(value) : ""));
        }
    }
}

// The clipboard's text on one line, "clipboard: TEXT", its CR and LF written \\r and \\n;
// nothing while it holds none.
void ReportClipboard()
{
    const std::u16string text = ClipboardGetText();
    if (text.empty())
        return;
    std::string shown;
    for (const char c : host::sys::ToUtf8(text))
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    ReportLine("clipboard: " + shown);
}

// Each shown button of a bar, "PREFIX ID [PICTURE] X Y W H" in screen coordinates, so that a
// script can tap a button and see what it shows.
void ReportBarButtons(const char* prefix, CReadingForm& form, CButtonBarGadget& bar, bool withPicture)
{
    if (!bar.IsVisible())
        return;
    RECT window{};
    GetWindowRect(form.GetSafeHwnd(), &window);
    // A row ends at the first index for which GetButton returns null; the row count is the only
    // count asked for.
    for (u16 row = 0; row < bar.RowCount(); ++row)
        for (u16 i = 0; const ButtonRecord* button = bar.GetButton(i, row); ++i) {
            PalRect rect{};
            bar.GetButtonBounds(&rect, button->commandID);
            // A button without width has no place to tap, so it is left out along with the hidden
            // ones.
            if ((button->flags & kButtonHidden) || rect.width == 0)
                continue;
            ReportLine(std::string(prefix) + " " + std::to_string(button->commandID) + " " +
                       (withPicture ? std::to_string(button->bitmapID) + " " : std::string()) +
                       std::to_string(rect.x + window.left) + " " + std::to_string(rect.y + window.top) + " " +
                       std::to_string(rect.width) + " " + std::to_string(rect.height));
        }
}

}  // namespace

void CRunReport::ReportSnapshot(const char* path)
{
    ReportLine(std::string("snapshot: ") + path);
    ReportClipboard();
    // The path and clipboard lines need no form and are printed already; with no application or no
    // open reading form the snapshot ends here.
    auto* form = g_pApplication ? dynamic_cast<CReadingForm*>(g_pApplication->FindOpenForm(kReadingFormID)) : nullptr;
    if (!form)
        return;
    if (!form->Selection().IsEmpty())
        ReportLine("selection: " + std::to_string(form->Selection().Start()) + " " +
                   std::to_string(form->Selection().End()));
    CReadingNavigationBar& bar = form->NavigationBar();
    ReportLine("labels: " + bar.DescribeButtons());
    for (u16 command : bar.ShownButtons()) {
        PalRect rect;
        bar.GetButtonRect(&rect, command);
        ReportLine("navbutton: " + std::to_string(command) + " " + std::to_string(rect.x) + " " + std::to_string(rect.y) +
                   " " + std::to_string(rect.width) + " " + std::to_string(rect.height));
    }
    ReportBarButtons("suggestion:", *form, form->SuggestionBar(), false);
    ReportBarButtons("button:", *form, form->CommandBar(), true);
    ReportViewLines("pane1", form->Pane1());
    if (form->Pane2().IsVisible())
        ReportViewLines("pane2", form->Pane2());
    if (form->IsPopupShown()) {
        CTextView& view = *form->Popup().GetTextView();
        RECT window{};
        GetWindowRect(form->GetSafeHwnd(), &window);
        const PalRect& box = view.Bounds();
        ReportLine("popupbox: " + std::to_string(box.x + window.left) + " " + std::to_string(box.y + window.top) + " " +
                   std::to_string(box.width) + " " + std::to_string(box.height));
        ReportViewLines("popup", view);
        // While the popup is up, the links of the panes are left out, though their text lines have
        // been printed above.
        return;
    }
    ReportViewLinks("pane1", *form, form->Pane1());
    if (form->Pane2().IsVisible())
        ReportViewLinks("pane2", *form, form->Pane2());
}

void CRunReport::OnLocation(const LocationRecord* record)
{
    if (!record || !IsBiblePositionKind(record->Kind()))
        return;
    // A location is reported even when its verse equals the last one shown, unlike a verse change.
    ReportShown(record->Value());
}

void CRunReport::OnVerse(u16 verse)
{
    if (verse != kNoVerse && verse != m_lastShown)
        ReportShown(verse);
}

void CRunReport::ReportShown(u16 index)
{
    // Remembered before printing and whether or not reporting is on. After a location at verse
    // index 100, OnVerse(100) prints nothing and OnVerse(101) prints a line.
    m_lastShown = index;
    u16 book = 0;
    u16 chapter = 0;
    u16 verse = 0;
    m_app.GetVersification()->SplitVerseIndex(index, &book, &chapter, &verse);
    // The split parts count from 0 and are printed from 1, so 0, 0, 0 reads "1 1 1".
    ReportLine("shown: " + FourChars(m_app.GetMainBibleType()) + " " + std::to_string(book + 1) + " " +
               std::to_string(chapter + 1) + " " + std::to_string(verse + 1));
}

void CRunReport::ReportRelaunch(const void* launchBlock)
{
    // The block's type is checked first, because only a command-line launch has its pointer read
    // as text.
    if (!IsLaunchBlock(launchBlock, launchOpenCommandLine))
        return;
    const auto* text = static_cast<const char16_t*>(LaunchBlockPointer(launchBlock));
    u32 chars = text ? MemBlockSize(text) / sizeof(char16_t) : 0;
    // The conversion below is given no length, so a terminator must be found within the block
    // first. A block of 12 bytes is searched over 6 characters; without a terminator among them
    // nothing is printed.
    if (!chars || !std::char_traits<char16_t>::find(text, chars, u'\0'))
        return;
    ReportLine("relaunch: " + host::sys::ToUtf8(text));
}

void CRunReport::Enable() { g_reporting = true; }

void CRunReport::OnMatchCount(u16 count, bool final)
{
    // Counts that arrive while a search is still running are passed over, leaving one line for the
    // final count.
    if (final)
        ReportLine("matches: " + std::to_string(count));
}

void CRunReport::ReportFormOpened(u16 formID) { ReportLine("form: " + std::to_string(formID)); }
