// Form 2000, Concordance Preferences: text size, bold, the default Bible translation, verse
// excerpts and how many words they show around a hit, edited on a copy of the six fields.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"

class CStudyHost;
struct ReaderPrefs;

constexpr u16 kConcordancePrefsFormID = 2000;
constexpr u16 kConcordancePrefsOK = 2001;
constexpr u16 kConcordancePrefsCancel = 2002;
constexpr u16 kConcordanceTextSizeCombo = 2004;
constexpr u16 kConcordanceDefaultBible = 2005;
constexpr u16 kConcordanceShowExcerpt = 2006;
constexpr u16 kConcordanceWordsBeforeFirst = 2007;  // radios 2007..2010: 2..5 words
constexpr u16 kConcordanceWordsAfterFirst = 2011;   // radios 2011..2014
constexpr u16 kConcordanceBoldCheck = 2015;

class CConcordancePrefsForm : public CPALForm {
public:
    explicit CConcordancePrefsForm(CInputPanelWatcher* watcher)
        : CPALForm(kConcordancePrefsFormID), m_inputPanel(watcher, this)
    {
    }

    void LoadFromPrefs(const ReaderPrefs* prefs);
    // Writes the six values when any differs from the record; true when it did.
    bool StoreToPrefs(ReaderPrefs* prefs) const;

    void OnOpen() override;
    // The dialog's own layout, fitted above the raised input panel.
    void OnUpdate() override { FitFormToInputPanel(m_hWnd); }
    bool HandleEvent(PalEvent* event) override;

    u32 textSize = 0;
    u8 bold = 0;
    u8 defaultBible = 0;
    u8 excerpt = 0;
    u8 wordsBefore = 2;
    u8 wordsAfter = 2;

private:
    CInputPanelRegistration m_inputPanel;
};

// Runs the form on the host's live preferences; after OK with a change the host applies it
// against a copy taken before. The result id, 0 when the copy could not be made.
u16 RunConcordancePrefsForm(CStudyHost& host);
