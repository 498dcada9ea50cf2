// What the formatters need of the reader application and the study tools: the display
// preferences, the word-lookup setting and dictionaries, the tap mode, the drawing services,
// the versification, the application's cross-reference module, the references database and
// the main Bible. The application implements it.
#pragma once

#include "content/userdata/DisplayPrefs.h"

class BibleSource;
class CCrossReferenceModule;
class CReferencesDatabase;
class CUiServices;
class ReferenceFormatter;
class Versification;

class CFormatterHost {
public:
    virtual const DisplayPrefs& GetDisplayPrefs() const = 0;
    // The largest word count of a tap-and-hold word lookup.
    virtual u16 GetWordLookupSetting() const = 0;
    // How many reference dictionaries the study tools hold open.
    virtual u32 GetDictionaryCount() const = 0;
    // The bookmark and highlight tap mode: 0 taps make no bookmarks or highlights.
    virtual u32 GetTapMode() const = 0;
    virtual CUiServices* GetUiServices() const = 0;
    virtual const Versification* GetVersification() const = 0;
    virtual const ReferenceFormatter* GetReferenceFormatter() const = 0;
    // The module of the application's cross-reference source; null when none is open.
    virtual CCrossReferenceModule* GetCrossReferenceModule() const = 0;
    // Null when the references database is not open.
    virtual CReferencesDatabase* GetReferencesDatabase() const = 0;
    virtual BibleSource* GetMainBible() const = 0;

protected:
    ~CFormatterHost() = default;
};

// Set by the application while it runs; null answers as all-zero preferences, no
// dictionaries, tap mode 0 and nothing open.
extern CFormatterHost* g_pFormatterHost;
