// What the command toolbar needs of the reader application: the preferences and reading state
// that decide whether it shows, the input-panel watcher, the main Bible, catalogue and
// commentary that name the text, the references database whose history and marks the arrows
// walk, the tap mode, and which marks the text carries. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"

class BibleSource;
class BookInfoTables;
class CInputPanelWatcher;
class CReferencesDatabase;
class CommentaryManager;
struct ReaderPrefs;

class CCommandBarHost {
public:
    virtual ReaderPrefs& Prefs() = 0;
    virtual u32 ReadingState() const = 0;
    // Null on a device without an input panel.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;
    virtual BibleSource* GetMainBible() const = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
    virtual CommentaryManager* GetCommentaryManager() = 0;
    // Null when the references database is not open.
    virtual CReferencesDatabase* GetReferencesDatabase() const = 0;
    virtual u32 GetTapMode() const = 0;
    virtual bool HasFootnotes() const = 0;
    virtual bool HasStrongsNumbers() const = 0;
    virtual bool HasCrossReferences() const = 0;

protected:
    ~CCommandBarHost() = default;
};
