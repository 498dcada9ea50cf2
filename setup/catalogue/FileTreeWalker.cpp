#include "setup/catalogue/FileTreeWalker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// A name with its first eight bytes as one number, most significant first and padded with
// zeros: a name holds no zero byte, so the numbers order as the names' bytes do, and only
// names that share their first eight bytes are compared further.
struct SortedName {
    std::uint64_t head = 0;
    std::string_view name;
};

bool operator<(const SortedName& a, const SortedName& b)
{
    if (a.head != b.head)
        return a.head < b.head;
    // Equal heads with a name shorter than eight bytes are the same name.
    return a.name.size() > 8 && b.name.size() > 8 ? a.name.substr(8) < b.name.substr(8) : a.name.size() < b.name.size();
}

std::vector<SortedName> SortedNames(const std::string& names, const std::vector<std::pair<std::size_t, std::size_t>>& spans)
{
    std::vector<SortedName> sorted;
    sorted.reserve(spans.size());
    for (auto [at, length] : spans) {
        SortedName entry{0, std::string_view(names).substr(at, length)};
        for (std::size_t i = 0; i < 8; ++i)
            entry.head = entry.head << 8 | (i < length ? static_cast<unsigned char>(entry.name[i]) : 0u);
        sorted.push_back(entry);
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

FileTreeWalker::FileTreeWalker(std::string startDirectory, std::string extension, FoundFileCallback callback,
                               void* context, WantedFileFilter wanted)
    : m_start(std::move(startDirectory)),
      m_extension(std::move(extension)),
      m_callback(callback),
      m_context(context),
      m_wanted(wanted)
{
}

bool FileTreeWalker::Walk() { return WalkDirectory(m_start); }

bool FileTreeWalker::WalkDirectory(const std::string& directory)
{
    struct stat info;
    if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return true;
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return true;
    // The names are kept end to end in one string and sorted as views of it: the paths share
    // the directory, so the names' order is theirs, and each path is made only to be told.
    std::string names;
    std::vector<std::pair<std::size_t, std::size_t>> fileSpans, directorySpans;
    std::string path = directory + "/";
    const std::size_t stem = path.size();
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const std::size_t length = std::strlen(name);
        // The listing tells each entry's kind on most file systems; where it does not, the
        // entry itself is asked, its link not followed.
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            if (::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isDirectory = S_ISDIR(info.st_mode);
        }
        const bool matches = length > m_extension.size() &&
                             ::strcasecmp(name + length - m_extension.size(), m_extension.c_str()) == 0;
        if (!isDirectory && !matches)
            continue;
        if (!isDirectory && m_wanted) {
            path.resize(stem);
            path.append(name, length);
            if (!m_wanted(path, m_context))
                continue;
        }
        (isDirectory ? directorySpans : fileSpans).emplace_back(names.size(), length);
        names.append(name, length);
    }
    ::closedir(listing);
    for (const SortedName& file : SortedNames(names, fileSpans)) {
        path.resize(stem);
        path += file.name;
        if (!m_callback(path, m_context))
            return false;
    }
    for (const SortedName& sub : SortedNames(names, directorySpans)) {
        path.resize(stem);
        path += sub.name;
        if (!WalkDirectory(path))
            return false;
    }
    return true;
}
