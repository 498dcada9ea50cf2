// The concordance preferences: the controls set from the form's copy and read back on OK.
#include "study/concordance/ConcordancePrefsForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/WinUser.h"

namespace {

// The bounds match the four radios of each group. They turn a count into a radio's offset and
// back, so ids and bounds must change together.
constexpr u8 kFewestWords = 2;
constexpr u8 kMostWords = 5;

LRESULT SizeCombo(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(::GetDlgItem(form, kConcordanceTextSizeCombo), message, wParam, lParam);
}

u8 Bounded(u8 words) { return words < kFewestWords ? kFewestWords : words > kMostWords ? kMostWords : words; }

}  // namespace

void CConcordancePrefsForm::LoadFromPrefs(const ReaderPrefs* prefs)
{
    textSize = prefs->concordanceTextSize;
    bold = prefs->concordanceBold;
    defaultBible = prefs->useDefaultTranslation;
    excerpt = prefs->showVerseExcerpt;
    wordsBefore = prefs->wordsBefore;
    wordsAfter = prefs->wordsAfter;
}

// Leaves the record untouched when all six values agree; the false then keeps the caller from
// announcing a change.
bool CConcordancePrefsForm::StoreToPrefs(ReaderPrefs* prefs) const
{
    if (prefs->concordanceTextSize == textSize && prefs->concordanceBold == bold &&
        prefs->useDefaultTranslation == defaultBible && prefs->showVerseExcerpt == excerpt &&
        prefs->wordsBefore == wordsBefore && prefs->wordsAfter == wordsAfter)
        return false;
    prefs->concordanceTextSize = textSize;
    prefs->concordanceBold = bold;
    prefs->useDefaultTranslation = defaultBible;
    prefs->showVerseExcerpt = excerpt;
    prefs->wordsBefore = wordsBefore;
    prefs->wordsAfter = wordsAfter;
    return true;
}

void CConcordancePrefsForm::OnOpen()
{
    static const char16_t* const kSizes[] = {u"Smaller", u"Medium", u"Larger"};
    // Filled only while empty, so opening again does not double the entries. The order matters, as
    // textSize is the index into it.
    if (SizeCombo(m_hWnd, CB_GETCOUNT, 0, 0) <= 0)
        for (const char16_t* size : kSizes)
            SizeCombo(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SizeCombo(m_hWnd, CB_SETCURSEL, textSize, 0);
    CtlSetValue(GetDlgItem(kConcordanceBoldCheck), bold);
    CtlSetValue(GetDlgItem(kConcordanceDefaultBible), defaultBible);
    CtlSetValue(GetDlgItem(kConcordanceShowExcerpt), excerpt);
    // A stored count outside 2..5 shows as the nearest one.
    CtlSetValue(GetDlgItem(u16(kConcordanceWordsBeforeFirst + Bounded(wordsBefore) - kFewestWords)), 1);
    // The radio's id is the first id plus the words above 2: four words after a hit select 2011 +
    // 2 = 2013.
    CtlSetValue(GetDlgItem(u16(kConcordanceWordsAfterFirst + Bounded(wordsAfter) - kFewestWords)), 1);
}

// Only OK copies the controls into the form's fields. Any other way out leaves them as loaded.
bool CConcordancePrefsForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent || event->data.ctlSelect.controlID != kConcordancePrefsOK)
        return false;
    const LRESULT size = SizeCombo(m_hWnd, CB_GETCURSEL, 0, 0);
    // The combo answers -1 when nothing is selected, and the size loaded before is then kept.
    textSize = size >= 0 ? u32(size) : textSize;
    bold = CtlGetValue(GetDlgItem(kConcordanceBoldCheck)) ? 1 : 0;
    defaultBible = CtlGetValue(GetDlgItem(kConcordanceDefaultBible)) ? 1 : 0;
    excerpt = CtlGetValue(GetDlgItem(kConcordanceShowExcerpt)) ? 1 : 0;
    // A group with no radio set keeps its old count. A stored count of 9 was shown as 5 and is
    // read back as 5, so OK then reports a change even if nothing was touched.
    for (u8 i = 0; i <= kMostWords - kFewestWords; ++i) {
        if (CtlGetValue(GetDlgItem(u16(kConcordanceWordsBeforeFirst + i))))
            wordsBefore = u8(kFewestWords + i);
        if (CtlGetValue(GetDlgItem(u16(kConcordanceWordsAfterFirst + i))))
            wordsAfter = u8(kFewestWords + i);
    }
    // Not taken: the form ends with OK's id.
    return false;
}
