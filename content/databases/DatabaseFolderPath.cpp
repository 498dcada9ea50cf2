// Checking a device path against the storage roots that the database search walks.
#include "content/databases/DatabaseFolderPath.h"

#include <cstring>
#include <string>
#include <string_view>

#include "PAL/data/DatabasePath.h"
#include "PAL/data/StorageRoots.h"

namespace {

// Decides from the text alone whether a path lies below one of the storage roots. The path is
// bounded, widened and searched for dot steps before it is compared with each root, with only 'A'
// to 'Z' folded. The form without roots collects them first and hands them to the other; if
// collecting fails, the answer is false.
char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAscii(text[i]) != FoldAscii(prefix[i]))
            return false;
    }
    return true;
}

// A "." or ".." step would lead the file system elsewhere than the text says.
bool HasDotStep(std::u16string_view path)
{
    std::size_t start = 0;
    // The last step sets start one past the end, which stops the loop before substr could get a
    // position out of range.
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        std::u16string_view step = path.substr(start, end - start);
        if (step == u"." || step == u"..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool IsInDatabaseFolder(const char* path)
{
    GrowArray<StorageRoot> roots(10);
    return CollectStorageRoots(roots) && IsInDatabaseFolder(path, roots);
}

bool IsInDatabaseFolder(const char* path, const GrowArray<StorageRoot>& roots)
{
    // The length test comes before strchr, which needs a NUL to stop at.
    if (!path || path[0] == '\0' || strnlen(path, MAX_PATH) >= MAX_PATH || std::strchr(path, '/'))
        return false;
    const std::u16string wide = WidePath(path);
    if (wide.empty() || HasDotStep(wide))
        return false;
    for (const StorageRoot& root : roots) {
        // With the backslash added, a root "\Card\Orvane" does not admit "\Card\Orvane2\a.pdb",
        // and the strict size test refuses the bare folder.
        std::u16string folder = std::u16string(root.path) + u'\\';
        if (wide.size() > folder.size() && StartsWithFolded(wide, folder))
            return true;
    }
    return false;
}
