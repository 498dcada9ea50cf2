// A registry file: loaded on first use and again whenever another process has replaced it,
// and written on every change to a new file that is renamed into place, so a failed write
// leaves the old file whole. The device's registry is the file "<root>/.registry.reg".
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "host/sys/RegistryTree.h"

namespace host::sys {

class RegistryStore {
public:
    // The registry of this process's own calls: the device's, unless the program named a
    // file of its own (the desktop installer keeps the desktop's registry apart from the
    // handheld's, which it reaches through the remote API).
    static RegistryStore& Instance();
    // The device's registry, whatever file the process's own calls use.
    static RegistryStore& Device();

    explicit RegistryStore(std::function<std::filesystem::path()> filePath) : m_filePath(std::move(filePath)) {}

    // Runs `read` on the current tree under the store's lock.
    LONG Read(const std::function<LONG(RegistryTree&)>& read);
    // Runs `change` on a copy of the tree; when it returns ERROR_SUCCESS with `*changed`
    // set, the copy is written and kept. A failed write returns ERROR_CANTWRITE and the
    // registry stays as it was.
    LONG Change(const std::function<LONG(RegistryTree&, bool* changed)>& change);
    // Forgets the loaded tree: the next call reads the file again.
    void Forget();
    // Values the registry has whatever its file holds, as a device's come from its ROM: each
    // tree read from the file is given them where it lacks them, and they reach the file with
    // the next change. `defaults` adds what is missing and leaves the rest as it is.
    void SetDefaults(std::function<void(RegistryTree&)> defaults);

private:
    struct FileState {
        std::uint64_t inode = 0;
        std::int64_t modified = 0;
        std::int64_t size = -1;
        friend bool operator==(const FileState&, const FileState&) = default;
    };

    std::filesystem::path FilePath() const;
    std::optional<FileState> CurrentFileState() const;
    // The tree as the file holds it now, with the defaults added.
    RegistryTree& Current();
    void Load(const std::optional<FileState>& state);
    bool Write(RegistryTree& tree);

    std::function<std::filesystem::path()> m_filePath;
    std::function<void(RegistryTree&)> m_defaults;
    std::mutex m_mutex;
    std::optional<RegistryTree> m_tree;
    std::optional<FileState> m_loadedState;
    std::filesystem::path m_loadedPath;
    // The file, or some of its lines, could not be read: it is kept as it is until the first
    // change, and then moved aside as ".bad.<n>" rather than overwritten.
    bool m_fileIsMalformed = false;
};

// Makes the process's own registry calls use this file; empty gives them the device's again.
void SetProcessRegistryFile(const std::filesystem::path& file);
// The desktop's registry file: the environment variable BIBLE_DESKTOP_REGISTRY, otherwise
// $XDG_CONFIG_HOME/bible-desktop/registry.reg (~/.config/bible-desktop/registry.reg).
std::filesystem::path DefaultDesktopRegistryFile();

}  // namespace host::sys
