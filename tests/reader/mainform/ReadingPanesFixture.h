// The real program object started over a device with a main and a second Bible, so that the
// reading form opens as the application makes it and every pane shows what the modules hold.
#pragma once

#include <string>

#include "ReaderAppFixture.h"
#include "reader/mainform/ReadingForm.h"

class LocationRecord;

class ReadingPanesFixture : public ReaderAppFixture {
protected:
    static constexpr u32 kMainType = 0x4B4A5642;    // 'KJVB'
    static constexpr u32 kSecondType = 0x57454242;  // 'WEBB'
    static constexpr u32 kSecondCompanion = 0x57454258;  // 'WEBX'

    // Bibles of the whole versification built for the test, each verse reading "<tag> b.c.v"
    // (0-based numbers): the main one, and the second unless told otherwise.
    void InstallTestBibles(bool second = true);
    // Module files built elsewhere (the demo script's), copied into the device.
    void InstallModuleFile(const std::string& source, const char* name, u32 type);
    // The stored preferences: the installer's block naming these databases.
    void StoreSelection(u32 bible, u32 second, u32 secondCompanion);

    // Starts the program and answers its reading form.
    CReadingForm& StartReader();
    CReadingForm& Form();
    // The form laid out again and drawn, as the application's updates do.
    void Relayout();
    // Shows a place through the application's navigation; the record is freed.
    void Show(LocationRecord* record);
    void ShowChapter(u16 verse);
    u16 Verse(u16 book, u16 chapter, u16 verse) const;

    // The whole text a view holds once laid out, tags expanded.
    static std::string LaidOutText(CTextView& view);
    // The same for a text built by the caller, laid out in a view like the pane's with that
    // formatter: what the pane must show.
    std::string ExpectedText(CReadingPane& pane, CTextFormatter& formatter, void* text);

    // Shows a chapter (its first verse given) as a place, as a verse list, as a place reached
    // by bookmark browsing, as a ribbon, as the book's introduction and as a commentary entry,
    // and compares both panes with what the formatters build for each (ReadingPassages.cpp).
    void CheckPassagesOfEveryKind(u16 chapterVerse);
};
