// Loading and the atomic write-back of the registry file.
#include "host/sys/RegistryStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/RegistryFile.h"
#include "host/sys/WholeFile.h"

namespace fs = std::filesystem;

namespace host::sys {

namespace {

// Keeps an in-memory registry tree in step with its file. Read and Change take the store's lock
// and go through Current, which loads the file again when its path, inode, time or size differs
// from the last load. Change edits a copy, and Write puts that in a ".new" file, moves a damaged
// old file aside, and renames the new one into place. The copy becomes the store's tree only after
// that has succeeded.
constexpr char kFileName[] = ".registry.reg";

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (ShouldFailFileOperation(FileOperation::Rename)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// "<file>.bad.1", or the next number free: each damaged file is kept, none overwritten.
fs::path FreeBadFilePath(const fs::path& path) {
    for (unsigned n = 1;; ++n) {
        fs::path kept = path;
        kept += ".bad." + std::to_string(n);
        struct stat info {};
        // lstat does not follow links, so a name taken by a dangling link counts as taken.
        if (::lstat(kept.c_str(), &info) != 0) return kept;
    }
}

fs::path DeviceRegistryFile() { return DeviceRoot() / kFileName; }

// The mutex and the path slot are made at first use, so they can be used while other static
// objects are still being set up.
std::mutex& ProcessFileMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& ProcessFileSlot() {
    static fs::path file;
    return file;
}

}  // namespace

// The function given to the store runs at every FilePath call, not once. A later
// SetProcessRegistryFile therefore takes effect on a store already in use: Current sees another
// path and loads that file.
RegistryStore& RegistryStore::Instance() {
    static RegistryStore store([] {
        std::lock_guard lock(ProcessFileMutex());
        return ProcessFileSlot().empty() ? DeviceRegistryFile() : ProcessFileSlot();
    });
    return store;
}

// A store apart from Instance's, with its own tree and lock even when both use the same file. Each
// notices the other's writes through the file's state.
RegistryStore& RegistryStore::Device() {
    static RegistryStore store(DeviceRegistryFile);
    return store;
}

void SetProcessRegistryFile(const fs::path& file) {
    std::lock_guard lock(ProcessFileMutex());
    ProcessFileSlot() = file;
}

fs::path DefaultDesktopRegistryFile() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* env = std::getenv("BIBLE_DESKTOP_REGISTRY"); env && *env) return fs::path(env);
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return fs::path(config) / "bible-desktop" / "registry.reg";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".config" / "bible-desktop" / "registry.reg";
}

fs::path RegistryStore::FilePath() const { return m_filePath(); }

// Gives nothing when stat fails, as for a missing file. Two such results compare equal, so a
// missing file is not loaded again at each call.
std::optional<RegistryStore::FileState> RegistryStore::CurrentFileState() const {
    struct stat info {};
    if (::stat(FilePath().c_str(), &info) != 0) return std::nullopt;
    return FileState{static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(info.st_size)};
}

RegistryTree& RegistryStore::Current() {
    // The state is taken before the file is read. If the file is replaced during the load, the
    // next call finds a different state and reads it again.
    std::optional<FileState> state = CurrentFileState();
    if (m_tree && state == m_loadedState && m_loadedPath == FilePath()) return *m_tree;
    Load(state);
    if (m_defaults) m_defaults(*m_tree);
    return *m_tree;
}

void RegistryStore::Load(const std::optional<FileState>& state) {
    // Worked out before the fields below are overwritten. It keeps the message from being printed
    // twice when SetDefaults has dropped the tree and the same damaged file is loaded again.
    bool sameBadFile = m_fileIsMalformed && state == m_loadedState && m_loadedPath == FilePath();
    m_tree.emplace();
    m_loadedState = state;
    m_loadedPath = FilePath();
    m_fileIsMalformed = false;
    // A missing or empty file is an empty registry, not a damaged one, so nothing is moved aside
    // at the next change.
    if (!state || state->size == 0) return;
    std::ifstream file(FilePath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        m_fileIsMalformed = true;
        if (!sameBadFile)
            std::fprintf(stderr, "registry: %s cannot be read; the registry starts empty\n", FilePath().c_str());
        return;
    }
    // One damaged line costs that line, not every setting beside it.
    if (std::size_t dropped = ParseRegistry(text.str(), &*m_tree); dropped > 0) {
        m_fileIsMalformed = true;
        if (!sameBadFile) {
            std::fprintf(stderr,
                         "registry: %zu line(s) of %s cannot be read and are left out; the file is kept aside at the "
                         "next change\n",
                         dropped, FilePath().c_str());
        }
    }
}

bool RegistryStore::Write(RegistryTree& tree) {
    fs::path path = FilePath();
    fs::path fresh = path;
    fresh += ".new";
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The new text is written in full before the old file is touched, so a failure here costs
    // nothing but the ".new" file.
    if (!WriteWholeFile(fresh, SerializeRegistry(tree))) {
        ::unlink(fresh.c_str());
        return false;
    }
    fs::path kept = m_fileIsMalformed ? FreeBadFilePath(path) : fs::path();
    if (m_fileIsMalformed && !RenameFile(path, kept)) {
        ::unlink(fresh.c_str());
        return false;
    }
    if (!RenameFile(fresh, path)) {
        // Puts the damaged file back under its own name, so that a failed change leaves the
        // registry file where it was.
        if (m_fileIsMalformed) ::rename(kept.c_str(), path.c_str());
        ::unlink(fresh.c_str());
        return false;
    }
    m_fileIsMalformed = false;
    // Remembers the state of the file just written, or the next Current would load it again.
    m_loadedState = CurrentFileState();
    return true;
}

LONG RegistryStore::Read(const std::function<LONG(RegistryTree&)>& read) {
    std::lock_guard lock(m_mutex);
    return read(Current());
}

// An error from `change`, or `*changed` left false, throws the copy away without touching the
// file. The lock is not recursive, so `change` must not call the same store.
LONG RegistryStore::Change(const std::function<LONG(RegistryTree&, bool* changed)>& change) {
    std::lock_guard lock(m_mutex);
    RegistryTree copy = Current();
    bool changed = false;
    LONG result = change(copy, &changed);
    if (result != ERROR_SUCCESS || !changed) return result;
    if (!Write(copy)) return static_cast<LONG>(ERROR_CANTWRITE);
    m_tree = std::move(copy);
    return ERROR_SUCCESS;
}

void RegistryStore::SetDefaults(std::function<void(RegistryTree&)> defaults) {
    std::lock_guard lock(m_mutex);
    m_defaults = std::move(defaults);
    m_tree.reset();  // the next call reads the file again and adds them
}

// Load sets the malformed mark again if the file still reads badly, and its message is then
// printed anew.
void RegistryStore::Forget() {
    std::lock_guard lock(m_mutex);
    m_tree.reset();
    m_loadedState.reset();
    m_fileIsMalformed = false;
}

}  // namespace host::sys
