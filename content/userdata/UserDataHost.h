// What the user databases need of the reader application: the current verse, the tap mode,
// the current category of the preferences, the main Bible's type and its companion markers,
// and the reference texts of location titles. The application implements it.
#pragma once

#include "content/references/BookTableView.h"
#include "content/references/CurrentVerseSource.h"

class BibleSource;
class ReferenceFormatter;

class CUserDataHost : public CCurrentVerseSource {
public:
    // The bookmark and highlight tap mode: 0 taps make nothing, 1 to 4 as the tap-mode form set.
    virtual u32 GetTapMode() const = 0;
    // The preferences' current category; the category count stands for all categories.
    virtual u16 GetCurrentCategory() const = 0;
    // The type code of the main Bible's text module, 0 when none is open.
    virtual u32 GetMainBibleType() const = 0;
    // Whether the source's companion module (the main Bible's for null) is open and inserts
    // visible cross-reference markers.
    virtual bool ShowsCompanionMarkers(const BibleSource* source) const = 0;
    // The formatter and the main Bible's book table for reference titles; null when none.
    virtual const ReferenceFormatter* GetReferenceFormatter() const = 0;
    virtual BookTable GetMainBookTable() const = 0;
};

// Set by the application while it runs; null answers as no verse, tap mode 0, category 0,
// no Bible and no titles.
extern CUserDataHost* g_pUserDataHost;
