// Opening the selected image databases and checking the screen they were made for.
#include "study/modules/ImageManager.h"

#include "PAL/drawing/UiServices.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/ImageModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/SourceHost.h"

namespace {

// Whether the pictures suit this screen: the same size and density; the colour depth may
// differ.
bool MadeForThisScreen(const CImageModule& module)
{
    // The host is used unchecked: Open reaches this only after BeginOpen has found g_pSourceHost
    // set.
    CUiServices* ui = g_pSourceHost->GetUiServices();
    u32 screenSize = 0;
    u16 screenDensity = 0;
    if (ui)
        ui->GetScreenAttributes(nullptr, &screenSize, &screenDensity);
    u32 size = 0;
    u16 density = 0;
    module.GetImagesInfo(nullptr, &size, &density);
    return size == screenSize && density == screenDensity;
}

}  // namespace

bool ImageManager::Open(u32 mask)
{
    Close(false);
    // An empty mask, or a program outside reader mode, is not a failure: the result is true with
    // no module open, so callers that need one must ask IsOpen.
    if (!BeginOpen(mask))
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const BookInfo* table = catalogue ? catalogue->ImageInfos() : nullptr;
    const u16 count = table ? catalogue->ImageInfoCount() : 0;
    const auto type = [](const BookInfo& row) { return row.type; };
    // Mask 5 (binary 101) tries rows 0 and 2. With no catalogue the count is 0, no row is tried
    // and FinishOpen reports that nothing opened.
    OpenMaskedRows(kImageCreator, table, count, mask, type, [&](u16, const DatabaseListEntry& entry) {
        CImageModule* module = OpenFromCacheAs<CImageModule>(&entry);
        // Close gives back just what the list holds, so a module that could not be appended is
        // returned to the cache at once.
        if (!module || !m_modules.Append(module)) {
            ReleaseToCache(module);
            return u16(kModuleOpenFailed);
        }
        // A mismatch is recorded as a part's failure although the module is already in the list,
        // so Open can return true with a status other than OK.
        return u16(MadeForThisScreen(*module) ? kModuleOpenOk : kModuleImageSizeMismatch);
    });
    return FinishOpen(IsOpen());
}

void ImageManager::Close(bool clearStatus)
{
    ReleaseModules(m_modules);
    m_selection = 0;
    if (clearStatus)
        ForgetStatus();
}

bool ImageManager::HasImagesForVerse(u16 verse) const
{
    for (CImageModule* module : m_modules)
        if (module->VerseImages().ThirdRangeEntry(verse) != CEntryIndexSection::kNoEntry)
            return true;
    return false;
}
