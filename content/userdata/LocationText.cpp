// Titles from the record's text or from the reference it names, and notes after the line feed.
#include "content/references/BookTableView.h"
#include "content/userdata/LocationText.h"

#include <cstring>
#include <string_view>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/userdata/UserDataHost.h"

namespace {

char* CopyText(std::string_view text)
{
    char* block = static_cast<char*>(MemBlockNew(u32(text.size()) + 1));
    if (!block)
        return nullptr;
    if (!text.empty())
        std::memcpy(block, text.data(), text.size());
    block[text.size()] = 0;
    return block;
}

// Whether the data begins with the whole-chapter unit of its own first verse (always so for
// no data), in which case the title names the recorded verse instead of the chapter.
bool StartsWithWholeChapter(const LocationRecord* record)
{
    u32 compared = record->DataLength() < kUnitSize ? record->DataLength() : kUnitSize;
    if (compared == 0)
        return true;
    u8 chapterUnit[kUnitSize] = {};
    u16 verse = 0;
    std::memcpy(&verse, record->Data(), compared >= 2 ? 2 : compared);
    WriteChapterUnit(chapterUnit, verse);
    return std::memcmp(record->Data(), chapterUnit, compared) == 0;
}

char* ReferenceTitle(const LocationRecord* record)
{
    const ReferenceFormatter* formatter = g_pUserDataHost ? g_pUserDataHost->GetReferenceFormatter() : nullptr;
    BookTable bookTable = g_pUserDataHost ? g_pUserDataHost->GetMainBookTable() : BookTable();
    if (!formatter || !bookTable)
        return nullptr;
    bool single = record->Kind() == kLocationTextRange || StartsWithWholeChapter(record);
    if (!single) {
        // Stored data comes from a file: format it only when it is a sound list.
        if (CheckedPackedListLength(record->Data(), record->DataLength()) == 0)
            return nullptr;
        return formatter->FormatList(bookTable, record->Data(), true, true);
    }
    u8 list[kUnitSize];
    WriteEndUnit(list, record->Value());
    return formatter->FormatList(bookTable, list, true, true);
}

}  // namespace

char* GetLocationTitle(const LocationRecord* record)
{
    if (!record)
        return nullptr;
    std::string_view text = record->Text();
    std::string_view title = text.substr(0, text.find('\n'));
    if (!title.empty())
        return CopyText(title);
    switch (record->Kind()) {
    case kLocationBiblePosition:
    case kLocationIntroduction:
    case kLocationTextRange:
        return ReferenceTitle(record);
    default:
        return nullptr;
    }
}

char* GetLocationNote(const LocationRecord* record)
{
    if (!record)
        return nullptr;
    std::string_view text = record->Text();
    size_t feed = text.find('\n');
    return CopyText(feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1));
}
