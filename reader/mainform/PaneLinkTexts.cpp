// The texts behind footnote, cross-reference and companion-link taps, read from the modules.
#include "content/references/BookTableView.h"
#include "reader/mainform/PaneLinkTexts.h"


#include "PAL/system/MemBlock.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/sources/BibleSource.h"

namespace {

// Builds the popup texts for footnotes and reference lists from the open modules. Both functions
// return a memory block the caller takes over, or null when something needed is absent. A
// reference list also comes with a link record holding the same packed list, and the two are
// handed out together or not at all.
constexpr u32 kMaxLinkListBytes = 0xFF00;

}  // namespace

char* FootnoteText(BibleSource* bible, u16 number)
{
    if (!bible || !bible->IsTextOpen())
        return nullptr;
    CBibleTextSection& text = bible->TextModule()->Text();
    const BibleTextHeader* header = text.BibleHeader();
    // A zero base counts as having no footnotes. Otherwise the number is an offset from it: base
    // 500 and number 3 read string 503.
    if (!header || header->footnoteBase == 0)
        return nullptr;
    const TextAddress address = text.StringAddress(u32(header->footnoteBase) + number);
    return IsNoAddress(address) ? nullptr : text.Decompress(address);
}

void* ReferenceListText(CCrossReferenceModule* module, u32 entry, const ReferenceFormatter& formatter,
                        BookTable bookTable, LocationRecord** outLink)
{
    *outLink = nullptr;
    if (!module || !bookTable)
        return nullptr;
    const TextAddress address = module->Addresses().EntryAddress(entry);
    if (IsNoAddress(address))
        return nullptr;
    auto* list = static_cast<u8*>(module->Lists().CopyReferenceList(address));
    if (!list)
        return nullptr;
    // The list travels in the link record, whose data length is a u16.
    const u32 length = CheckedPackedListLength(list, MemBlockSize(list));
    // A length of zero rejects the list. The limit of 65280 bytes keeps the cast to u16 below from
    // cutting the length short.
    char* references = length && length <= kMaxLinkListBytes ? formatter.FormatList(bookTable, list, false, true) : nullptr;
    void* text = nullptr;
    if (references) {
        MarkupWriter out;
        out.Append("$0");
        out.Append(references, MemBlockSize(references));
        out.Append("$");
        out.AppendByte(0);
        text = out.Take();
        *outLink = text ? LocationRecord::Create(kLocationBiblePosition, ReadVerseIndex(list),
                                                 static_cast<u16>(length), list, "")
                        : nullptr;
        // Without its link the text is dropped too, so a caller that gets a text can rely on the
        // link.
        if (!*outLink) {
            MemBlockFree(text);
            text = nullptr;
        }
    }
    MemBlockFree(references);
    MemBlockFree(list);
    return text;
}
