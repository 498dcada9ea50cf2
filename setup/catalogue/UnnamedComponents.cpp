#include "setup/catalogue/UnnamedComponents.h"

#include <cstring>

#include "host/gdi/CodePages.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/SetupNames.h"

namespace {

// The database name at the start of a module's header: at most 32 bytes, ended by a zero,
// in the desktop's code page.
constexpr std::size_t kHeaderNameBytes = 32;

std::string HeaderName(const SetupComponent& record)
{
    DesktopFile file;
    char bytes[kHeaderNameBytes] = {};
    if (!file.OpenBeneath(record.sourceFolder, record.file) || file.ReadAt(0, bytes, sizeof bytes) != sizeof bytes)
        return {};
    const int length = static_cast<int>(::strnlen(bytes, sizeof bytes));
    std::u16string name(static_cast<std::size_t>(length), u'\0');
    if (MultiByteToWideChar(CP_ACP, 0, bytes, length, name.data(), length) != length)
        return {};
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F)
            return {};  // not a name: the file's name says more
    return host::sys::ToUtf8(name);
}

}  // namespace

void NameUnnamedComponents(Catalogue* catalogue)
{
    for (SetupComponent& record : *catalogue) {
        if (!record.name.empty() || (record.kind != kKindDatabase && record.kind != kKindApplication))
            continue;
        if (record.kind == kKindDatabase && record.present)
            record.name = HeaderName(record);
        if (record.name.empty())
            record.name = BaseName(record.file);
    }
}
