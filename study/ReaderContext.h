// What every form of the reader and of the study tools reads of the application: the
// preferences, the input-panel watcher, the catalogue, the versification, the main Bible, the
// references database and the drawing services. The hosts share it as a virtual base, so the
// application answers each once and a form's own host holds only what that form asks beyond it.
#pragma once

class BibleSource;
class BookInfoTables;
class CInputPanelWatcher;
class CReferencesDatabase;
class CUiServices;
class Versification;
struct ReaderPrefs;

class CReaderContext {
public:
    virtual ReaderPrefs& Prefs() = 0;
    // Null on a device without an input panel.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
    // Each null when the application has none open.
    virtual const Versification* GetVersification() const = 0;
    virtual BibleSource* GetMainBible() const = 0;
    virtual CReferencesDatabase* GetReferencesDatabase() const = 0;
    virtual CUiServices* GetUiServices() = 0;

protected:
    ~CReaderContext() = default;
};
