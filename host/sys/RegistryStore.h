// The registry file in the device root ("<root>/.registry.reg"): loaded on first use and
// again whenever another process has replaced it, and written on every change to a new
// file that is renamed into place, so a failed write leaves the old file whole.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "host/sys/RegistryTree.h"

namespace host::sys {

class RegistryStore {
public:
    static RegistryStore& Instance();

    // Runs `read` on the current tree under the store's lock.
    LONG Read(const std::function<LONG(RegistryTree&)>& read);
    // Runs `change` on a copy of the tree; when it returns ERROR_SUCCESS with `*changed`
    // set, the copy is written and kept. A failed write returns ERROR_CANTWRITE and the
    // registry stays as it was.
    LONG Change(const std::function<LONG(RegistryTree&, bool* changed)>& change);
    // Forgets the loaded tree: the next call reads the file again.
    void Forget();

private:
    struct FileState {
        std::uint64_t inode = 0;
        std::int64_t modified = 0;
        std::int64_t size = -1;
        friend bool operator==(const FileState&, const FileState&) = default;
    };

    std::filesystem::path FilePath() const;
    std::optional<FileState> CurrentFileState() const;
    RegistryTree& Current();
    bool Write(RegistryTree& tree);

    std::mutex m_mutex;
    std::optional<RegistryTree> m_tree;
    std::optional<FileState> m_loadedState;
    std::filesystem::path m_loadedPath;
    // The file, or some of its lines, could not be read: it is kept as it is until the first
    // change, and then moved aside as ".bad.<n>" rather than overwritten.
    bool m_fileIsMalformed = false;
};

}  // namespace host::sys
