#include "setup/catalogue/FileTreeWalker.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

FileTreeWalker::FileTreeWalker(std::string startDirectory, std::string extension, FoundFileCallback callback,
                               void* context)
    : m_start(std::move(startDirectory)), m_extension(std::move(extension)), m_callback(callback), m_context(context)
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
        (isDirectory ? directorySpans : fileSpans).emplace_back(names.size(), length);
        names.append(name, length);
    }
    ::closedir(listing);
    auto sorted = [&names](const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
        std::vector<std::string_view> views;
        views.reserve(spans.size());
        for (auto [at, length] : spans)
            views.push_back(std::string_view(names).substr(at, length));
        std::sort(views.begin(), views.end());
        return views;
    };
    std::string path = directory + "/";
    const std::size_t stem = path.size();
    for (std::string_view file : sorted(fileSpans)) {
        path.resize(stem);
        path += file;
        if (!m_callback(path, m_context))
            return false;
    }
    for (std::string_view sub : sorted(directorySpans)) {
        path.resize(stem);
        path += sub;
        if (!WalkDirectory(path))
            return false;
    }
    return true;
}
