// What the Select Book form needs of the reader application: the versification, catalogue
// and main Bible it numbers and names, the input-panel watcher it registers with, and the
// Activate Books form it hands over to when no Bible is open. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"

class BibleSource;
class BookInfoTables;
class CInputPanelWatcher;
class Versification;

class CVerseSelectorHost {
public:
    virtual const Versification* GetVersification() const = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
    virtual BibleSource* GetMainBible() const = 0;
    // Null on a device without an input panel.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;
    // Asks for the Activate Books form of that database kind once the current event is done.
    virtual void PostChooseDatabase(u32 kind) = 0;

protected:
    ~CVerseSelectorHost() = default;
};
