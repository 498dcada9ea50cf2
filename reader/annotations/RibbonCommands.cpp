// The ribbons form run from the menu, and new ribbon ids.
#include "reader/annotations/RibbonCommands.h"

#include <random>

#include "PAL/drawing/SystemStubs.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "reader/annotations/AnnotationCommandHost.h"
#include "reader/annotations/RibbonListForm.h"

// Runs the ribbons form, then brings the reader into line with its outcome. A ribbon chosen there
// is gone to at once. Otherwise, if the current history entry is a ribbon, it takes that ribbon's
// present verse, or is erased when the ribbon is gone, and the reader goes to the entry then
// current.
void RibbonMarksCommand(CAnnotationCommandHost& app)
{
    CReferencesDatabase* db = app.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return;
    u16 result = 0;
    u32 chosen = 0;
    {
        CRibbonListFormPpc form(app, app);
        result = form.RunModal();
        chosen = form.m_nChosenRibbonId;
    }
    if (result == kRibbonGoTo) {
        app.GoToRibbon(chosen);
        return;
    }
    CHistoryList* history = db->GetHistory();
    LocationRecord* current = history ? history->GetCurrent() : nullptr;
    if (!current || current->Kind() != kLocationRibbon)
        return;
    CRibbonList* ribbons = db->GetRibbons();
    if (const LocationRecord* ribbon = ribbons ? ribbons->FindById(RibbonIdOf(current)) : nullptr)
        history->SetCurrentVerse(ribbon->Value());
    else
        history->Erase(current);
    // Read again, because the entry held in current may just have been erased.
    if (const LocationRecord* shown = history->GetCurrent())
        app.GoToLocation(shown, false, 0);
}

u32 NewRibbonId(const CRibbonList& ribbons)
{
    static std::mt19937 draw(static_cast<u32>(TimGetTicks()) ^ static_cast<u32>(std::random_device{}()));
    for (int attempt = 0; attempt < 64; ++attempt) {
        const u32 id = static_cast<u32>(draw());
        // 0 is never given out as an id.
        if (id != 0 && !ribbons.FindById(id))
            return id;
    }
    // After 64 failed draws the lowest free id is taken: with 1 and 2 in use, 3.
    u32 id = 1;
    while (ribbons.FindById(id))
        ++id;
    return id;
}
