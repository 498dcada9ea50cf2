// The pictures of one verse over every open image module, gathered module by module as the
// viewer asks for them; each picture is decoded once and kept until it is freed.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"

class ImageManager;
struct PictureHolder;

struct VerseImageItem {
    u16 moduleIndex;  // in the image manager's open list
    u32 kindFlag;     // 1 a landscape picture, 0 a face (or an unreadable description)
    u16 imageNumber;  // within its module
    PictureHolder* picture;  // null until decoded
    u32 companion;
};

class VerseImageList {
public:
    static VerseImageList* Create(ImageManager* manager, u16 verse);
    // Frees every decoded picture and the list; null is allowed.
    static void Destroy(VerseImageList* list);

    // Gathers the whole list, then counts it.
    u16 Count();
    // Item i, gathering more of the list when needed; null when the verse has fewer.
    VerseImageItem* EnsureItem(u16 i);
    // The title, cut to size - 1 characters; false when there is no item i or no title.
    bool GetTitle(u16 i, char* buffer, u16 size);
    // A new size-prefixed description, or null when it is empty or unreadable.
    char* GetDescription(u16 i);
    // The decoded picture, decoded on the first request and kept in the item.
    PictureHolder* GetPicture(u16 i);
    void FreePicture(u16 i);
    u16 Verse() const { return m_verse; }

private:
    VerseImageList(ImageManager* manager, u16 verse) : m_manager(manager), m_verse(verse) {}
    ~VerseImageList();
    // Appends the images of the next module after `from` that has the verse; false when no
    // module is left.
    bool LoadNextModule();

    ImageManager* m_manager;
    u16 m_verse;
    GrowArray<VerseImageItem> m_items{10};
    u32 m_moreToLoad = 1;
    u32 m_nextModule = 0;
};
