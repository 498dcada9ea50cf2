// The program's report of a run on standard output, one flushed line per event, so that a
// scripted run can be checked from outside: "shown: TYPE BOOK CHAPTER VERSE" for every
// Bible place the reader shows and every other verse made current (the main Bible's type
// code; book, chapter and verse counted from 1), "form: ID" for every form opened, "relaunch: TEXT" for the command line a
// second start handed over, and after every snapshot "snapshot: PATH" with the lines the
// reading form's panes and popup show, "pane1: TEXT", "pane2: TEXT", "popup: TEXT" (markup
// removed, characters outside ASCII as '?'), the popup's screen box ("popupbox: X Y W H") and
// a screen point of each footnote and cross-reference mark shown ("link: PANE KIND X Y"), and
// the command toolbar's shown buttons ("button: ID PICTURE X Y W H"), and the count of verses
// a concordance search found once it is done ("matches: N"). A run says nothing of
// this unless it is scripted or asked with --report.
#pragma once

#include <string>

#include "reader/common/AppListener.h"
#include "study/concordance/SearchListener.h"

class CReaderApp;

class CRunReport : public CAppListener, public CSearchListener {
public:
    explicit CRunReport(CReaderApp& app) : m_app(app) {}

    void OnPrefsChanged(const ReaderPrefs*, const ReaderPrefs*) override {}
    void OnLocation(const LocationRecord* record) override;
    // A verse made current without a new place (a verse chosen, tapped or scrolled to) is
    // what the labels then show: it is reported as shown, once.
    void OnVerse(u16 verse) override;
    void OnNotesChanged() override {}
    void OnReadingState(u32, u32) override {}
    void OnSelectionApplied() override {}
    void OnDatabasesClosing() override {}
    void OnTapMode() override {}
    void OnMarksChanged() override {}
    void OnMatchCount(u16 count, bool final) override;

    static void Enable();
    static void ReportRelaunch(const void* launchBlock);
    static void ReportFormOpened(u16 formID);
    static void ReportSnapshot(const char* path);

private:
    void ReportShown(u16 verse);

    CReaderApp& m_app;
    u32 m_lastShown = 0xFFFFFFFF;  // the verse of the last "shown:" line, none at first
};
