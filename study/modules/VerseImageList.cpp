// Gathering a verse's pictures from the open image modules.
#include "study/modules/VerseImageList.h"

#include <new>

#include "PAL/system/MemBlock.h"
#include "content/modules/ImageModule.h"
#include "study/modules/ImageManager.h"

// Gathers a verse's pictures lazily, one image module at a time. Indexed requests go through
// EnsureItem, which calls LoadNextModule until the item exists or the modules run out. Items store
// a module's position in the manager's open list, so that list must keep its order, and its
// modules stay open, while this object lives. A null manager gives no list.
VerseImageList* VerseImageList::Create(ImageManager* manager, u16 verse)
{
    return manager ? new (std::nothrow) VerseImageList(manager, verse) : nullptr;
}

void VerseImageList::Destroy(VerseImageList* list) { delete list; }

VerseImageList::~VerseImageList()
{
    for (u16 i = 0; i < m_items.Count(); ++i)
        FreePicture(i);
}

bool VerseImageList::LoadNextModule()
{
    while (m_nextModule < m_manager->OpenCount()) {
        // The position moves on before any test, so a skipped module is not visited again.
        const u32 index = m_nextModule++;
        CImageModule* module = m_manager->Module(index);
        if (module->VerseImages().ThirdRangeEntry(m_verse) == CEntryIndexSection::kNoEntry)
            continue;
        u16* images = module->VerseImages().ImagesOfVerse(m_verse);
        // The block holds 16-bit image numbers: 6 bytes are 3 pictures.
        const u32 count = images ? MemBlockSize(images) / 2 : 0;
        for (u32 k = 0; k < count; ++k) {
            u16 words[2] = {};
            const u32 kind = module->GetImageSize(images[k], words) && !(words[1] & 1) ? 1 : 0;
            m_items.Append({static_cast<u16>(index), kind, images[k], nullptr, 0});
        }
        MemBlockFree(images);
        // A module that yielded no numbers does not end the search; the loop goes on to the next
        // one.
        if (count > 0)
            return true;
    }
    m_moreToLoad = 0;
    return false;
}

VerseImageItem* VerseImageList::EnsureItem(u16 i)
{
    // One module may add several items: with modules of 2 and 3 pictures, item 3 needs both
    // loaded.
    while (m_items.Count() <= i)
        if (!m_moreToLoad || !LoadNextModule())
            return nullptr;
    return &m_items[i];
}

u16 VerseImageList::Count()
{
    // Asking for the item just past the end forces another module in.
    while (m_moreToLoad && EnsureItem(static_cast<u16>(m_items.Count())))
        ;
    return static_cast<u16>(m_items.Count());
}

bool VerseImageList::GetTitle(u16 i, char* buffer, u16 size)
{
    const VerseImageItem* item = EnsureItem(i);
    return item && m_manager->Module(item->moduleIndex)->GetImageTitle(item->imageNumber, buffer, size);
}

char* VerseImageList::GetDescription(u16 i)
{
    const VerseImageItem* item = EnsureItem(i);
    return item ? m_manager->Module(item->moduleIndex)->GetImageDescription(item->imageNumber) : nullptr;
}

PictureHolder* VerseImageList::GetPicture(u16 i)
{
    VerseImageItem* item = EnsureItem(i);
    if (!item)
        return nullptr;
    // A failed load leaves the pointer null, so the next request tries again.
    if (!item->picture)
        item->picture = m_manager->Module(item->moduleIndex)->LoadImage(item->imageNumber, nullptr);
    return item->picture;
}

void VerseImageList::FreePicture(u16 i)
{
    if (i >= m_items.Count() || !m_items[i].picture)
        return;
    m_manager->Module(m_items[i].moduleIndex)->FreeImage(m_items[i].picture);
    // Clearing the pointer prevents a second free in the destructor and lets GetPicture decode the
    // picture anew.
    m_items[i].picture = nullptr;
}
