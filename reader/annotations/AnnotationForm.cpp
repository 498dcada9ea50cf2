// The shared parts of the bookmark and category forms.
#include "reader/annotations/AnnotationForm.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "content/databases/BookInfoTables.h"
#include "reader/annotations/AnnotationHost.h"

CAnnotationForm::CAnnotationForm(CAnnotationHost& host, u16 formID)
    : CLayoutForm(formID, host.InputPanelWatcher()), m_host(&host)
{
    // Null when the host has no database; the derived forms test it before they use it.
    m_references = m_host->GetReferencesDatabase();
}

const char* BibleShortName(const BookInfoTables* catalogue, u32 type)
{
    // One buffer serves every call, so a result lasts only until the next call; copy it to keep
    // it. The extra byte holds the terminator, since shortName is copied at its full fixed length.
    static char name[sizeof BibleBookInfo{}.shortName + 1];
    name[0] = 0;
    const BibleBookInfo* info = catalogue ? catalogue->FindBibleInfo(type, 0) : nullptr;
    if (info) {
        std::memcpy(name, info->shortName, sizeof info->shortName);
        name[sizeof info->shortName] = 0;
    }
    return name;
}

u16 CAnnotationForm::BibleAlert(u16 alertID, u32 bibleType, bool secondToo)
{
    const char* name = BibleShortName(m_host->GetCatalogue(), bibleType);
    return FrmCustomAlert(alertID, name, secondToo ? name : nullptr, nullptr);
}
