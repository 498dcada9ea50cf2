// The reader's user databases: the references database with its history, ribbons and
// categories, and the notes database, opened at the start and closed at the stop. It answers
// the user-data code: the current verse, the tap mode, the current category and the main
// Bible that reference titles name.
#pragma once

#include "content/references/BookTableView.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/UserDataHost.h"

class CHistoryList;
class COpenModules;
class LocationRecord;

class CUserDatabases : public CUserDataHost {
public:
    // The modules, preferences and tap mode are the application's, read when asked for.
    CUserDatabases(const COpenModules& modules, const ReaderPrefs& prefs, const u32& tapMode);
    CUserDatabases(const CUserDatabases&) = delete;
    CUserDatabases& operator=(const CUserDatabases&) = delete;

    // Old notes migrated, and the notes database checked so that damage is found at the start.
    void OpenNotes();
    void CloseNotes();
    // A references database without categories gets the default one; one that cannot be
    // opened stays closed.
    void OpenReferences();
    // The place on the screen kept for the next start, then the database closed.
    void CloseReferences();

    // Null when the references database is not open.
    CReferencesDatabase* GetReferencesDatabase() const;
    // The history, or null while the references database is closed.
    CHistoryList* History() const;
    // The history's current item; null when there is none or no references database.
    LocationRecord* CurrentHistoryItem();

    u16 GetCurrentVerse() const override;
    u32 GetTapMode() const override { return m_tapMode; }
    u16 GetCurrentCategory() const override { return m_prefs.currentCategory; }
    u32 GetMainBibleType() const override;
    bool ShowsCompanionMarkers(const BibleSource* source) const override;
    const ReferenceFormatter* GetReferenceFormatter() const override;
    BookTable GetMainBookTable() const override;

    CReferencesDatabase referencesDb;

private:
    void AddDefaultCategory();
    void KeepViewedPlace();

    const COpenModules& m_modules;
    const ReaderPrefs& m_prefs;
    const u32& m_tapMode;
};
