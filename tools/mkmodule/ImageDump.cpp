// The image dump: verse indexes in order, each verse's images through the verse-to-image index.
#include "tools/mkmodule/ImageDump.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/ImageModule.h"
#include "content/references/Versification.h"
#include "host/image/Picture.h"
#include "tools/mkmodule/CodePage1252.h"

// Opens the module, walks the verse indexes upwards and writes one tab-separated line for each
// image a verse names. The numbers come from the module's own index, and each is then used to load
// the picture, title and description. The first image that does not read back ends the dump after
// its blocks are released; lines already written stay in the stream.
bool DumpImageModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                     std::string* error)
{
    CImageModule module;
    if (!module.Open(&identity, 0, 0)) {
        *error = "the module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    for (std::uint32_t verse = 0; verse < kVerseCount; ++verse) {
        std::uint16_t* images = module.VerseImages().ImagesOfVerse(static_cast<std::uint16_t>(verse));
        // A null list means a verse without pictures, which is no error.
        if (!images)
            continue;
        u16 book = 0, chapter = 0, number = 0;
        // The parts count from 0, while the dump counts from 1: book 0, chapter 0, number 0 prints
        // as 1.1.1.
        versification.SplitVerseIndex(static_cast<VerseIndex>(verse), &book, &chapter, &number);
        const std::string place =
            std::to_string(book + 1) + "." + std::to_string(chapter + 1) + "." + std::to_string(number + 1);
        bool ok = true;
        // The block's size gives the count, two bytes a number: 6 bytes are 3 images. Testing ok
        // here rather than returning inside lets the releases below run after a failure.
        for (std::uint32_t i = 0; ok && i < MemBlockSize(images) / 2; ++i) {
            char title[32];
            PictureHolder* picture = module.LoadImage(images[i], nullptr);
            ok = picture && module.GetImageTitle(images[i], title, sizeof title);
            if (ok) {
                // This may be null, which prints as an empty field; otherwise the last byte, the
                // closing zero, is left out.
                char* description = module.GetImageDescription(images[i]);
                out << place << '\t' << images[i] << '\t' << picture->image->Width() << 'x'
                    << picture->image->Height() << '\t'
                    << Windows1252ToUtf8(reinterpret_cast<const std::uint8_t*>(title), std::strlen(title)) << '\t'
                    << (description ? Windows1252ToUtf8(reinterpret_cast<const std::uint8_t*>(description),
                                                        MemBlockSize(description) - 1)
                                    : "")
                    << '\n';
                MemBlockFree(description);
            } else {
                *error = "image " + std::to_string(images[i]) + " of " + place + " does not read back";
            }
            module.FreeImage(picture);
        }
        MemBlockFree(images);
        if (!ok)
            return false;
    }
    return true;
}
