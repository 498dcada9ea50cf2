// The dump: every verse index in order, each verse the text holds on one line.
#include "tools/mkmodule/BibleDump.h"

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/StoredVerses.h"

// Opens a module through the reader's own classes and prints its verses in the tab-separated form
// that ReadBibleTsv reads. The identity gets its path first, then the type and creator looked up
// from that path, and the module opens from it. The stored verses then come one by one to a
// callback that turns each index into book, chapter and verse.
bool DumpBibleModule(const std::filesystem::path& file, const Versification& versification, std::ostream& out,
                     std::string* error)
{
    // The data manager opens device paths: the file's folder stands for the device root.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    host::sys::SetDeviceRoot(absolute.parent_path());
    DatabaseIdentity identity{};
    if (!SetIdentityPath(&identity, ("\\" + absolute.filename().string()).c_str())) {
        *error = "the file name is too long";
        return false;
    }
    DmDatabaseInfo(0, identity.path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, &identity.type, &identity.creator);
    CBibleTextModule module;
    if (!module.Open(&identity, 0, 0)) {
        *error = "the module does not open (status " + std::to_string(module.Status()) + ")";
        return false;
    }
    return ForEachStoredVerse(module.Text(), versification, [&](std::uint32_t index, char* verse) {
        // The block holds one byte more than the text, so a size of 1 means an empty verse, which
        // prints no line.
        const std::uint32_t length = MemBlockSize(verse) - 1;
        if (length == 0)
            return;
        u16 book, chapter, inChapter;
        versification.SplitVerseIndex(static_cast<VerseIndex>(index), &book, &chapter, &inChapter);
        // Split numbers count from 0, printed ones from 1.
        out << book + 1 << '\t' << chapter + 1 << '\t' << inChapter + 1 << '\t'
            << Windows1252ToUtf8(reinterpret_cast<const std::uint8_t*>(verse), length) << '\n';
    }, error);
}
