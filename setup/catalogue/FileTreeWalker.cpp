#include "setup/catalogue/FileTreeWalker.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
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
    std::vector<std::string> files, directories;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = directory + "/" + name;
        // The listing tells each entry's kind on most file systems; where it does not, the
        // entry itself is asked, its link not followed.
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isDirectory = S_ISDIR(info.st_mode);
        }
        if (isDirectory)
            directories.push_back(path);
        else if (name.size() > m_extension.size() &&
                 ::strcasecmp(name.c_str() + name.size() - m_extension.size(), m_extension.c_str()) == 0)
            files.push_back(path);
    }
    ::closedir(listing);
    std::sort(files.begin(), files.end());
    std::sort(directories.begin(), directories.end());
    for (const std::string& file : files)
        if (!m_callback(file, m_context))
            return false;
    for (const std::string& sub : directories)
        if (!WalkDirectory(sub))
            return false;
    return true;
}
