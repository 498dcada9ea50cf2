// What the bookmark and category forms share over the layout form: their host, the references
// database, and the alerts that name a Bible.
#pragma once

#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/forms/LayoutForm.h"
#include "PAL/forms/ListRows.h"
#include "PAL/forms/PpcForm.h"
#include "PAL/forms/WindowText.h"
#include "reader/annotations/EntryList.h"

class BookInfoTables;
class CAnnotationHost;
class CReferencesDatabase;

class CAnnotationForm : public CLayoutForm {
public:
    // The form keeps its layout for the input panel while the host has a watcher.
    CAnnotationForm(CAnnotationHost& host, u16 formID);

protected:
    // An alert whose ^1 (and ^2 when asked) is the short name of a Bible.
    u16 BibleAlert(u16 alertID, u32 bibleType, bool secondToo = false);

    CAnnotationHost* m_host;
    CReferencesDatabase* m_references;
};

// The short name of the Bible of that type in the catalogue, empty when it has none.
const char* BibleShortName(const BookInfoTables* catalogue, u32 type);
