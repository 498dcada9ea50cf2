// The companion dump: every verse index in order, each of its markers on one line.
#include "tools/mkmodule/CompanionDump.h"

#include "PAL/system/MemBlock.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/CompanionTsv.h"

namespace {

// Splits the file into device root and device path: for /a/kjv.pdb the root becomes /a and the
// path \kjv.pdb. The root has to be set before the database is looked up by that path.
bool OpenCompanion(const std::filesystem::path& file, CCrossReferenceModule* module)
{
    // The data manager opens device paths: the file's folder stands for the device root.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    host::sys::SetDeviceRoot(absolute.parent_path());
    DatabaseIdentity identity{};
    if (!SetIdentityPath(&identity, ("\\" + absolute.filename().string()).c_str()))
        return false;
    // Only type and creator are asked for; they complete the identity that Open is given.
    DmDatabaseInfo(0, identity.path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, &identity.type, &identity.creator);
    return module->Open(&identity, 0, 0);
}

}  // namespace

bool IsCompanionModuleFile(const std::filesystem::path& file)
{
    CCrossReferenceModule module;
    return OpenCompanion(file, &module);
}

bool DumpCompanionModule(const std::filesystem::path& file, const Versification& versification, std::ostream& out,
                         std::string* error)
{
    CCrossReferenceModule module;
    if (!OpenCompanion(file, &module)) {
        *error = "the module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    // An item is four bytes followed by the six payload bytes that the writer stores from offset 2
    // of its entry.
    constexpr std::uint32_t kItemSize = 10;
    for (std::uint32_t index = 0; index < kVerseCount; ++index) {
        // The result is a memory block that this loop owns and must free on each way out; null
        // means there is nothing to print for the verse.
        auto* entries = static_cast<std::uint8_t*>(module.Verses().FindVerseEntries(static_cast<std::uint16_t>(index)));
        if (!entries)
            continue;
        std::uint16_t book, chapter, inChapter;
        versification.SplitVerseIndex(static_cast<VerseIndex>(index), &book, &chapter, &inChapter);
        // The block carries no count of its own, so the number of markers follows from its size:
        // 30 bytes are three markers.
        const std::uint32_t count = MemBlockSize(entries) / kItemSize;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* payload = entries + i * kItemSize + 4;
            // The list number has its low byte first, while the position two bytes further on has
            // its high byte first.
            const std::uint16_t number = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
            const std::uint16_t position = static_cast<std::uint16_t>(payload[4] << 8 | payload[5]);
            // The number leads through the address table to the place of the list, which is copied
            // into a block of its own.
            auto* list = static_cast<std::uint8_t*>(module.Lists().CopyReferenceList(module.Addresses().EntryAddress(number)));
            if (!list) {
                MemBlockFree(entries);
                *error = "the list of entry " + std::to_string(number) + " is not readable";
                return false;
            }
            // The split indexes count from 0 and the marker lines from 1, hence the added ones.
            out << book + 1 << '\t' << chapter + 1 << '\t' << inChapter + 1 << '\t' << position << '\t'
                << FormatReferenceText(list, MemBlockSize(list), versification) << '\n';
            MemBlockFree(list);
        }
        MemBlockFree(entries);
    }
    return true;
}
