// What the bookmark, category, ribbon and note forms need of the reader application: the
// references database, the preferences (their current category), the main Bible's type, the
// catalogue that names Bibles, a verse's reference text and the input-panel watcher the
// forms register with. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"

class BookInfoTables;
class CInputPanelWatcher;
class CReferencesDatabase;
struct ReaderPrefs;

class CAnnotationHost {
public:
    // Null when the references database is not open.
    virtual CReferencesDatabase* GetReferencesDatabase() const = 0;
    virtual ReaderPrefs& Prefs() = 0;
    // The type code of the main Bible's text module, 0 when none is open.
    virtual u32 GetMainBibleType() const = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
    // A new size-prefixed text naming the verse; null when no Bible is open or memory runs out.
    virtual char* GetVerseReferenceText(u16 verse) const = 0;
    // Null on a device without an input panel.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;

protected:
    ~CAnnotationHost() = default;
};
