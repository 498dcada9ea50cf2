// The typed reference: each key moves the passage at once, a refused letter is marked by '-'
// and sounds the error, a number past the last chapter or verse shows the last one.
#include "reader/mainform/VerseEntry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/SystemStubs.h"
#include "PAL/system/SystemServices.h"
#include "content/references/Versification.h"
#include "host/win/WinConstants.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/VerseEntryHost.h"

namespace {

// The 0-based chapter or verse a typed number names among count of them: past the last one it
// is the last, with the error sound. Complete when no further digit could name a valid one.
u16 TypedPlace(u32 number, u16 count, bool* complete)
{
    *complete = number * 10 > count;
    // The callers pass at least 1, since a leading zero never gets here. Of 50 chapters, 5 is
    // place 4 and not complete, as 50 may follow (5 * 10 is not past 50); 6 is complete at once.
    if (number <= count)
        return static_cast<u16>(number - 1);
    SndPlayFile(kVerseEntryErrorSound);
    return static_cast<u16>(count - 1);
}

}  // namespace

// Virtual-key codes give a letter key its upper-case code with or without Shift. The pad's codes
// run in step with its digits: VK_NUMPAD0 + 7 gives '7'.
VerseEntryKey ClassifyVerseEntryKey(u16 keyCode)
{
    if (keyCode >= '0' && keyCode <= '9')
        return {VerseEntryKey::kDigit, static_cast<char>(keyCode)};
    if (keyCode >= VK_NUMPAD0 && keyCode <= VK_NUMPAD0 + 9)
        return {VerseEntryKey::kDigit, static_cast<char>('0' + keyCode - VK_NUMPAD0)};
    if (keyCode >= 'A' && keyCode <= 'Z')
        return {VerseEntryKey::kLetter, static_cast<char>(keyCode)};
    if (keyCode == VK_SPACE || keyCode == VK_OEM_PERIOD || keyCode == VK_DECIMAL)
        return {VerseEntryKey::kSeparator, 0};
    if (keyCode == VK_DELETE)
        return {VerseEntryKey::kPass, 0};
    return {VerseEntryKey::kForeign, 0};
}

// Leaves m_mode as it was, so a caller that starts the entry in a certain field sets the mode
// afterwards and passes false to hold the listeners back until then.
void CVerseEntry::Start(bool notify)
{
    m_matchedBook = kNoBook;
    m_active = 1;
    ClearText();
    RestartTimeout();
    if (notify)
        Notify();
}

// The text and mode stay readable after the end; the next Start empties the text. The inactive
// flag is set before the listeners run, so they see an entry that is over.
void CVerseEntry::End(bool notify)
{
    if (!m_active)
        return;
    m_active = 0;
    SetObjectTimer(g_pApplication, 0, nullptr);
    if (notify)
        Notify();
}

void CVerseEntry::Notify()
{
    m_notifying = 1;
    for (CVerseEntryListener* listener : m_listeners)
        listener->OnVerseEntryChanged();
    m_notifying = 0;
}

u32 CVerseEntry::InsertionPoint() const
{
    const char* end = m_text;
    while (*end && *end != '-')
        ++end;
    return static_cast<u32>(end - m_text);
}

void CVerseEntry::Put(u32 at, char c)
{
    // Book names and numbers stay well inside the field; a longer run overwrites its last place.
    at = std::min(at, kTextCapacity - 1);
    m_text[at] = c;
    m_text[at + 1] = 0;
}

// Writes the mark into m_text itself, so Text() shows it from then on, until the next character
// replaces it. A second call finds the mark and puts it back in the same place.
const char* CVerseEntry::GetDisplayText()
{
    Put(InsertionPoint(), '-');
    return m_text;
}

void CVerseEntry::RestartTimeout()
{
    SetObjectTimer(g_pApplication, SysTicksPerSecond() * kVerseEntryTimeoutSeconds, &CVerseEntry::OnTimeout);
}

void CVerseEntry::OnTimeout(HWND, UINT, UINT_PTR, DWORD)
{
    // A timer callback has no object, so the entry is reached through the open reading form; when
    // that form is gone nothing happens.
    if (auto* form = g_pApplication ? dynamic_cast<CReadingForm*>(g_pApplication->FindOpenForm(kReadingFormID)) : nullptr)
        form->VerseEntry().End(true);
}

void CVerseEntry::MoveTo(u16 verse)
{
    m_notifying = 1;
    m_host.GoToChapterOf(verse);
    m_notifying = 0;
}

void CVerseEntry::FilterKey(const PalEvent* event)
{
    if (event->eType == keyDownEvent && !IsVerseEntryKey(event->data.keyDown.chr)) {
        // The match is dropped even when no entry runs, where End does nothing: after such a key a
        // letter starts a new name instead of lengthening the old one.
        m_matchedBook = kNoBook;
        End(true);
    }
}

bool CVerseEntry::HandleEvent(const PalEvent* event)
{
    return event->eType == keyDownEvent && HandleVerseKey(ClassifyVerseEntryKey(event->data.keyDown.chr));
}

bool CVerseEntry::HandleVerseKey(VerseEntryKey key)
{
    // Must come before the match is cleared below: a key that does not lengthen the matched name
    // forgets it.
    if (key.kind == VerseEntryKey::kLetter && ContinuesMatchedBook(key.character))
        return true;
    m_matchedBook = kNoBook;
    switch (key.kind) {
    case VerseEntryKey::kSeparator: return OnSeparator();
    case VerseEntryKey::kDigit: return OnDigit(key.character);
    case VerseEntryKey::kLetter: return OnLetter(key.character);
    default: return false;
    }
}

bool CVerseEntry::OnSeparator()
{
    // Ahead of the branches, because End stops the timer in the last one and must have the final
    // word.
    RestartTimeout();
    if (!m_active) {
        // A separator as the first key skips book and chapter, so the digits after it count verses
        // in the current chapter.
        Start(false);
        m_mode = kEntryVerse;
    } else if (m_mode == kEntryBook || m_mode == kEntryChapter) {
        m_mode = m_mode == kEntryBook ? kEntryChapter : kEntryVerse;
        ClearText();
    } else {
        End(false);
    }
    Notify();
    return true;
}

// An idle entry ignores leaveField, which the caller worked out from the mode of the last entry:
// Start empties the text and the mode is set outright.
void CVerseEntry::TypeInto(u32 mode, bool leaveField)
{
    if (m_active && leaveField) {
        m_mode = mode;
        ClearText();
    }
    RestartTimeout();
    if (!m_active) {
        Start(false);
        m_mode = mode;
    }
}

bool CVerseEntry::OnDigit(char digit)
{
    const Versification* versification = m_host.GetVersification();
    u16 book = 0, chapter = 0, verse = 0;
    // Numbers count within the current book: without a verse there is none to count in.
    if (versification->SplitVerseIndex(m_host.GetCurrentVerse(), &book, &chapter, &verse) == 0)
        return false;
    TypeInto(kEntryChapter, m_mode == kEntryBook);
    // A leading zero is taken but not stored: as number 0 it would wrap to place 65535 in
    // TypedPlace.
    if (digit == '0' && (m_text[0] == 0 || m_text[0] == '-'))
        return true;

    Put(InsertionPoint(), digit);
    const u32 n = static_cast<u32>(std::atoi(m_text));
    bool complete = false;
    u16 target;
    if (m_mode == kEntryChapter) {
        target = versification->VerseIndex(book, TypedPlace(n, versification->ChaptersInBook(book), &complete), 0);
        if (complete) {
            ClearText();
            m_mode = kEntryVerse;
        }
    } else {
        target = versification->VerseIndex(book, chapter,
                                           TypedPlace(n, versification->VersesInChapter(book, chapter), &complete));
        if (complete)
            End(false);
    }
    MoveTo(target);
    return true;
}

bool CVerseEntry::OnLetter(char letter)
{
    TypeInto(kEntryBook, m_mode != kEntryBook);
    const u32 at = InsertionPoint();
    const char lower = static_cast<char>(letter - 'A' + 'a');
    Put(at, at == 0 ? letter : lower);

    const u16 book = m_host.FindBookByPrefix(m_text);
    // No name fits: a first letter ends the entry, a later one gives its place to the mark, so "G"
    // and a refused X leave "G-" and the next letter is tried there.
    if (book == kNoBook) {
        if (at == 0)
            End(false);
        else
            Put(at, '-');
        SndPlayFile(kVerseEntryErrorSound);
        return false;
    }
    const bool unique = m_host.FindNextBookByPrefix(book, m_text) == kNoBook;
    const Versification* versification = m_host.GetVersification();
    u16 currentBook = 0, chapter = 0, verse = 0;
    versification->SplitVerseIndex(m_host.GetCurrentVerse(), &currentBook, &chapter, &verse);
    const u16 chapters = versification->ChaptersInBook(book);
    // Keeps the chapter number where the new book has it: from chapter 20 (index 19) into a book
    // of 16 it shows index 15, the last chapter.
    MoveTo(versification->VerseIndex(book, std::min<u16>(chapter, static_cast<u16>(chapters - 1)), 0));
    if (unique) {
        // The shown text may carry the cursor mark: the letters end at the insertion point.
        const u32 letters = InsertionPoint();
        std::memcpy(m_matchedText, m_text, letters);
        m_matchedText[letters] = 0;
        End(true);
        m_matchedBook = book;
        m_matchedTicks = TimGetTicks();
    }
    return true;
}

bool CVerseEntry::ContinuesMatchedBook(char letter)
{
    if (m_active || m_matchedBook == kNoBook)
        return false;
    u16 book = 0, chapter = 0, verse = 0;
    // Only while the passage is still that book's and the entry's time-out would still run.
    if (m_host.GetVersification()->SplitVerseIndex(m_host.GetCurrentVerse(), &book, &chapter, &verse) == 0 ||
        book != m_matchedBook || TimGetTicks() - m_matchedTicks >= SysTicksPerSecond() * kVerseEntryTimeoutSeconds)
        return false;
    const std::size_t length = std::strlen(m_matchedText);
    if (length + 1 >= kMatchedTextCapacity)
        return false;
    m_matchedText[length] = letter;
    m_matchedText[length + 1] = 0;
    if (!m_host.BookNameStartsWith(m_matchedBook, m_matchedText)) {
        // Taken off again; the caller then drops the match and treats the letter as the first of a
        // new entry.
        m_matchedText[length] = 0;
        return false;
    }
    m_matchedTicks = TimGetTicks();
    return true;
}
