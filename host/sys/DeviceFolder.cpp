// Resolution of device paths under the device root, without regard to case.
#include "host/sys/DeviceFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "host/sys/AsciiRuns.h"
#include "host/sys/BeneathFolder.h"
#include "host/sys/CaseFold.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileTouches.h"
#include "host/sys/TableLock.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"

namespace fs = std::filesystem;

namespace host::sys {

namespace {

constexpr char kStorageCardList[] = ".storage-cards";
// The host's own files in the root (the card list, the registry and its temporaries) are
// not part of the device: no device path may name them.
constexpr std::u16string_view kHostFilePrefixes[] = {u".storage-cards", u".registry"};

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& RootSlot() {
    static fs::path root;
    return root;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("BIBLE_DEVICE_ROOT"); env && *env) return fs::path(env);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "bible-device";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "bible-device";
}

constexpr bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsOnlyDotsAndSpaces(std::u16string_view name) {
    return std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u'.' || c == u' '; });
}

constexpr bool HasForbiddenCharacter(std::u16string_view name) {
    // Every character the test below refuses is under '}'; a name's others pass at one compare.
    return std::any_of(name.begin(), name.end(), [](char16_t c) {
        return c < u'}' && (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
                            c == u'*');
    });
}

bool IsHostFileName(std::u16string_view name) {
    std::u16string folded = FoldCase(name);
    for (std::u16string_view prefix : kHostFilePrefixes) {
        if (folded.starts_with(prefix)) return true;
    }
    return false;
}

// A folder's names by their folded form, for the case-blind look-up of a name the folder
// does not hold in the case given. It is kept while the folder's stamp is unchanged and
// updated by the file calls' own changes, so that making many files in one folder reads
// the folder once, not once per file.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const FolderStamp& other) const {
        return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};

// Keyed by FoldedKey: a folded name as bytes, which a short one keeps within the string itself,
// with its hash, which the map takes as it stands (and, since taking it cannot throw, does not
// store a second time in each entry).
struct ListingKeyHash {
    std::size_t operator()(const ListingKey& key) const noexcept { return key.hash; }
};
struct ListingKeyEqual {
    bool operator()(const ListingKey& a, const ListingKey& b) const noexcept {
        return a.hash == b.hash && a.text == b.text;
    }
};

// The stored names of one fold: nearly always one, kept in the entry itself; more only where
// the machine's folder holds names that differ in case alone.
class CaseVariants {
public:
    bool Empty() const { return m_first.empty(); }
    void Add(std::string_view name) {
        if (Empty()) m_first = name;
        else if (!Holds(name)) m_others.emplace_back(name);
    }
    void Remove(std::string_view name) {
        if (m_first == name) {
            m_first.clear();
            if (!m_others.empty()) {
                m_first = std::move(m_others.back());
                m_others.pop_back();
            }
            return;
        }
        std::erase(m_others, name);
    }
    // `exact` where it is one of them, else the first in name order (for a stable choice).
    const std::string& Chosen(std::string_view exact) const {
        if (m_first == exact) return m_first;
        const std::string* chosen = &m_first;
        for (const std::string& other : m_others) {
            if (other == exact) return other;
            if (other < *chosen) chosen = &other;
        }
        return *chosen;
    }

private:
    bool Holds(std::string_view name) const {
        return m_first == name || std::find(m_others.begin(), m_others.end(), name) != m_others.end();
    }

    std::string m_first;  // empty when the fold has no name
    std::vector<std::string> m_others;
};

struct FolderListing {
    FolderStamp stamp;
    std::unordered_map<ListingKey, CaseVariants, ListingKeyHash, ListingKeyEqual> byFoldedName;
};

std::mutex& ListingMutex() {
    static std::mutex mutex;
    return mutex;
}

// A name's folded form as the listings' key, made in one buffer kept under the listing lock,
// so that a look-up allocates nothing. A fold of ASCII characters alone is its bytes; any
// other is a byte no ASCII fold starts with, then the folded characters' own bytes, so that
// two names have one key exactly when their folds are the same.
constexpr char kWideKeyMark = '\x80';
const ListingKey& Hashed(ListingKey& key) {
    key.hash = std::hash<std::string_view>{}(key.text);
    return key;
}
// The key made in a buffer of the caller's.
const ListingKey& FoldedKey(std::u16string_view name, ListingKey& key) {
    key.text.resize(name.size());
    if (!FoldedAscii(name, key.text.data())) {
        key.text.assign(1, kWideKeyMark);
        for (char16_t c : name) {
            const char16_t wide = FoldCase(c);
            key.text += static_cast<char>(wide >> 8);
            key.text += static_cast<char>(wide & 0xFF);
        }
    }
    return Hashed(key);
}
ListingKey& SharedKey() {
    static ListingKey key;
    return key;
}
const ListingKey& FoldedKey(std::u16string_view name) { return FoldedKey(name, SharedKey()); }
// The same of a stored (UTF-8) name; a plain ASCII one, as nearly all are, is folded as it is read.
const ListingKey& FoldedKey(std::string_view stored) {
    ListingKey& key = SharedKey();
    key.text.resize(stored.size());
    if (!FoldedAscii(stored, key.text.data())) return FoldedKey(std::u16string_view(FromUtf8(stored)), key);
    return Hashed(key);
}
// A look-up's key for the change of the same name, stored as `name`: an ASCII one as it is;
// one beyond ASCII is made again from the stored bytes, since a name holding a lone surrogate
// does not come back whole from them.
const ListingKey& KeyOfStored(std::string_view name, const ListingKey* lookedUp) {
    return lookedUp && (lookedUp->text.empty() || lookedUp->text[0] != kWideKeyMark) ? *lookedUp : FoldedKey(name);
}

// The folders' listings by machine path. The one found last is kept at hand: a copy's files
// come folder by folder, so nearly every look-up asks for it again, and is answered by one
// compare of its path rather than the path's hashing.
class FolderListings {
public:
    FolderListing* Find(const std::string& folder) {
        if (m_last && m_lastFolder == folder) return m_last;
        auto found = m_byFolder.find(folder);
        return found == m_byFolder.end() ? nullptr : Remember(*found);
    }
    FolderListing& FindOrAdd(const std::string& folder) {
        if (m_last && m_lastFolder == folder) return *m_last;
        return *Remember(*m_byFolder.try_emplace(folder).first);
    }
    void Erase(const std::string& folder) {
        m_last = nullptr;
        m_byFolder.erase(folder);
    }

private:
    // An entry stays where it is until erased, however the map grows.
    FolderListing* Remember(std::pair<const std::string, FolderListing>& entry) {
        m_lastFolder = entry.first;
        m_last = &entry.second;
        return m_last;
    }

    std::unordered_map<std::string, FolderListing> m_byFolder;
    std::string m_lastFolder;
    FolderListing* m_last = nullptr;
};

FolderListings& Listings() {
    // Never destroyed: a process that made many files would otherwise free every name at exit.
    static auto* listings = new FolderListings;
    return *listings;
}

// The folder's stamp, asked of its open descriptor where the caller holds one (no path walked).
bool StampOf(const std::string& folder, int folderFd, FolderStamp* stamp) {
    struct stat info {};
    if ((folderFd >= 0 ? ::fstat(folderFd, &info) : ::lstat(folder.c_str(), &info)) != 0 || !S_ISDIR(info.st_mode))
        return false;
    *stamp = FolderStamp{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
    return true;
}

// The names of the folder, read through its descriptor where one is held, else by its path.
bool ReadNames(const fs::path& folder, int folderFd, std::vector<std::string>* names) {
    if (folderFd < 0) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names->push_back(it->path().filename().string());
        return !error;
    }
    const int own = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!listing) {
        if (own >= 0) ::close(own);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names->emplace_back(entry->d_name);
    }
    const bool whole = errno == 0;
    ::closedir(listing);
    return whole;
}

std::atomic<std::size_t> g_listingsRead{0};

// The folder's listing, read again when the folder changed since; null when it cannot be read.
const FolderListing* CurrentListing(const fs::path& folder, int folderFd = -1) {
    FolderStamp stamp;
    if (!StampOf(folder.native(), folderFd, &stamp)) return nullptr;
    FolderListing& listing = Listings().FindOrAdd(folder.native());
    if (listing.stamp == stamp && stamp.inode != 0) return &listing;
    g_listingsRead.fetch_add(1, std::memory_order_relaxed);
    listing.byFoldedName.clear();
    std::vector<std::string> names;
    if (!ReadNames(folder, folderFd, &names)) {
        Listings().Erase(folder.native());
        return nullptr;
    }
    for (const std::string& name : names) listing.byFoldedName[FoldedKey(std::string_view(name))].Add(name);
    listing.stamp = stamp;
    return &listing;
}

// The folder's listing as last read, without asking the folder; null when none was read.
const FolderListing* KnownListing(const fs::path& folder) {
    const FolderListing* found = Listings().Find(folder.native());
    return found && found->stamp.inode != 0 ? found : nullptr;
}

// The file calls' own change to a folder: applied to its listing, which takes the folder's
// new stamp, so that it stays current without being read again.
void ApplyChange(const std::string& folder, std::string_view name, bool added, const ListingKey* key = nullptr) {
    FolderListing* found = Listings().Find(folder);
    if (!found) return;
    CaseVariants& names = found->byFoldedName[KeyOfStored(name, key)];
    if (added) names.Add(name);
    else names.Remove(name);
}

void Restamp(const std::string& folder, int folderFd) {
    FolderListing* found = Listings().Find(folder);
    if (found && !StampOf(folder, folderFd, &found->stamp)) Listings().Erase(folder);
}

// The entry of `folder` named `name` without regard to case, with its own status (a link
// is not followed): the exact name when it exists, else the first such entry in name order
// (for a stable choice).
bool FindEntry(const fs::path& folder, std::u16string_view name, fs::path* found, fs::file_status* status) {
    std::error_code error;
    fs::path exact = folder / ToUtf8(name);
    *status = fs::symlink_status(exact, error);
    if (status->type() != fs::file_type::not_found && !error) {
        *found = exact;
        return true;
    }
    std::string best;
    {
        TableLock lock(ListingMutex());
        const FolderListing* listing = CurrentListing(folder);
        if (!listing) return false;
        auto names = listing->byFoldedName.find(FoldedKey(name));
        if (names == listing->byFoldedName.end() || names->second.Empty()) return false;
        best = names->second.Chosen({});
    }
    *found = folder / best;
    *status = fs::symlink_status(*found, error);
    return !error && status->type() != fs::file_type::not_found;
}

bool Refuse(DWORD error) {
    SetLastError(error);
    return false;
}

// What each character under 0x80 is to a name, so that a name is checked in one pass. The
// kinds are bits: a name's are gathered with no branch a character, and told at its end.
enum CharacterKind : unsigned char { kNameCharacter = 1, kRefusedCharacter = 2, kDotOrSpace = 4 };
constexpr std::array<CharacterKind, 0x80> kCharacterKinds = [] {
    std::array<CharacterKind, 0x80> kinds{};
    for (char16_t c = 0; c < 0x80; ++c) {
        const bool refused = IsSeparator(c) || HasForbiddenCharacter(std::u16string_view(&c, 1));
        kinds[c] = refused ? kRefusedCharacter : c == u'.' || c == u' ' ? kDotOrSpace : kNameCharacter;
    }
    return kinds;
}();

// The refusal of a name no device file can have (one holding a separator among them), or
// ERROR_SUCCESS.
DWORD NameRefusal(std::u16string_view name) {
    unsigned kinds = 0;
    for (char16_t c : name) kinds |= c < 0x80 ? kCharacterKinds[c] : kNameCharacter;
    if (kinds & kRefusedCharacter) return ERROR_INVALID_NAME;
    // Dots and spaces alone (or nothing at all) name no file.
    return kinds & kNameCharacter ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The components of a device path, or false (and the last error) for a path that no device
// file can have or that tries to leave the device.
bool SplitDevicePath(LPCWSTR devicePath, std::vector<std::u16string_view>* components) {
    if (!devicePath) return Refuse(ERROR_INVALID_PARAMETER);
    std::u16string_view text(devicePath);
    if (text.empty()) return Refuse(ERROR_INVALID_NAME);
    if (text.size() >= MAX_PATH) return Refuse(ERROR_FILENAME_EXCED_RANGE);
    if (!IsSeparator(text.front())) return Refuse(ERROR_INVALID_NAME);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && !IsSeparator(text[stop])) ++stop;
        if (stop > start) components->push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    for (std::u16string_view name : *components) {
        if (DWORD refusal = NameRefusal(name); refusal != ERROR_SUCCESS) return Refuse(refusal);
    }
    if (!components->empty() && IsHostFileName(components->front())) return Refuse(ERROR_ACCESS_DENIED);
    return true;
}

// open(2) of a machine path that fails (ELOOP) where any component, the root's own
// included, is a link; -1 also where the kernel lacks the call.
int OpenThroughNoLink(const std::string& path, int flags) {
    static std::atomic<bool> lacksCall{false};
    if (lacksCall.load(std::memory_order_relaxed)) return -1;
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS) lacksCall.store(true, std::memory_order_relaxed);
    return static_cast<int>(fd);
}

}  // namespace

void SetDeviceRoot(const fs::path& root) {
    std::lock_guard lock(RootMutex());
    RootSlot() = root;
}

const fs::path& DeviceRoot() {
    std::lock_guard lock(RootMutex());
    if (RootSlot().empty()) RootSlot() = DefaultRoot();
    return RootSlot();
}

bool AddStorageCard(const std::u16string& folderName) {
    if (folderName.empty() || HasForbiddenCharacter(folderName) || IsOnlyDotsAndSpaces(folderName) ||
        folderName.find_first_of(u"\\/") != std::u16string::npos || IsHostFileName(folderName))
        return false;
    std::error_code error;
    fs::create_directories(DeviceRoot() / ToUtf8(folderName), error);
    if (error) return false;
    if (IsStorageCardFolder(folderName)) return true;
    std::ofstream list(DeviceRoot() / kStorageCardList, std::ios::app);
    list << ToUtf8(folderName) << '\n';
    list.flush();
    return static_cast<bool>(list);
}

namespace {

// The card list as last read, with the stamp of its file: nearly every resolution asks it, and
// it changes only when a card is added, which gives the file another size and write time.
struct CardListCache {
    std::mutex mutex;
    fs::path file;
    struct stat stamp {};
    bool read = false;
    std::vector<std::u16string> names;

    bool SameStamp(const struct stat& info) const {
        return stamp.st_dev == info.st_dev && stamp.st_ino == info.st_ino && stamp.st_size == info.st_size &&
               stamp.st_mtim.tv_sec == info.st_mtim.tv_sec && stamp.st_mtim.tv_nsec == info.st_mtim.tv_nsec &&
               stamp.st_ctim.tv_sec == info.st_ctim.tv_sec && stamp.st_ctim.tv_nsec == info.st_ctim.tv_nsec;
    }
};

CardListCache& CardLists() {
    static CardListCache cache;
    return cache;
}

}  // namespace

bool IsStorageCardFolder(const std::u16string& topLevelName) {
    CardListCache& cache = CardLists();
    const fs::path file = DeviceRoot() / kStorageCardList;
    std::lock_guard lock(cache.mutex);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    if (!cache.read || cache.file != file || !cache.SameStamp(info)) {
        cache.names.clear();
        std::ifstream list(file);
        for (std::string line; std::getline(list, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) cache.names.push_back(FromUtf8(line));
        }
        cache.file = file;
        cache.stamp = info;
        cache.read = true;
    }
    for (const std::u16string& name : cache.names)
        if (EqualIgnoringCase(name, topLevelName)) return true;
    return false;
}

bool ResolveDevicePath(LPCWSTR devicePath, ResolvedPath* out) {
    if (!out) return Refuse(ERROR_INVALID_PARAMETER);
    std::vector<std::u16string_view> components;
    if (!SplitDevicePath(devicePath, &components)) return false;
    if (!components.empty()) NoteFileTouch(components.back());

    fs::path current = DeviceRoot();
    bool existing = true;
    out->type = fs::file_type::directory;
    for (std::size_t i = 0; i < components.size(); ++i) {
        fs::path next;
        fs::file_status status;
        if (existing && FindEntry(current, components[i], &next, &status)) {
            // A link could lead out of the root; the device has none, so none is followed.
            if (fs::is_symlink(status)) return Refuse(ERROR_CANT_RESOLVE_FILENAME);
            current = next;
            out->type = status.type();
        } else {
            existing = false;
            out->type = fs::file_type::not_found;
            current /= ToUtf8(components[i]);
        }
    }
    out->path = current;
    out->isRoot = components.empty();
    // A file is never a card's folder: the list is read for other top-level entries only.
    out->isStorageCard = components.size() == 1 && out->type != fs::file_type::regular &&
                         IsStorageCardFolder(std::u16string(components.front()));
    return true;
}

std::size_t testing::FolderListingsRead() { return g_listingsRead.load(std::memory_order_relaxed); }

namespace {

// The folder part of an entry's machine path, as its listing is kept, and its name, without
// parsing the path into its components.
std::string FolderOf(const fs::path& entry) {
    const std::string& text = entry.native();
    const std::size_t cut = text.rfind('/');
    return cut == std::string::npos ? std::string() : cut == 0 ? std::string("/") : text.substr(0, cut);
}
std::string_view NameOf(const fs::path& entry) {
    const std::string& text = entry.native();
    return std::string_view(text).substr(text.rfind('/') + 1);
}

}  // namespace

void NoteDeviceEntryAdded(const fs::path& path, int folderFd) {
    const std::string folder = FolderOf(path);
    TableLock lock(ListingMutex());
    ApplyChange(folder, NameOf(path), true);
    Restamp(folder, folderFd);
}

void NoteDeviceEntryAddedIn(const fs::path& folder, std::string_view name, int folderFd, bool restamp,
                            const ListingKey* key) {
    TableLock lock(ListingMutex());
    ApplyChange(folder.native(), name, true, key);
    if (restamp) Restamp(folder.native(), folderFd);
}

void NoteDeviceEntryRemoved(const fs::path& path, int folderFd, bool restamp) {
    const std::string folder = FolderOf(path);
    TableLock lock(ListingMutex());
    ApplyChange(folder, NameOf(path), false);
    if (restamp) Restamp(folder, folderFd);
}

void NoteDeviceEntryMoved(const fs::path& from, const fs::path& to, int folderFd, bool restamp) {
    const std::string fromFolder = FolderOf(from);
    const std::string toFolder = FolderOf(to);
    TableLock lock(ListingMutex());
    ApplyChange(fromFolder, NameOf(from), false);
    ApplyChange(toFolder, NameOf(to), true);
    if (restamp) Restamp(toFolder, folderFd);
    if (restamp && fromFolder != toFolder) Restamp(fromFolder, -1);
}

bool CheckEntryName(std::u16string_view name, bool inRoot) {
    if (name.empty()) return Refuse(ERROR_INVALID_NAME);
    if (DWORD refusal = NameRefusal(name); refusal != ERROR_SUCCESS) return Refuse(refusal);
    if (inRoot && IsHostFileName(name)) return Refuse(ERROR_ACCESS_DENIED);
    return true;
}

bool FindEntryOfOpenFolder(int folderFd, const fs::path& folder, std::u16string_view name, std::string* stored,
                           bool trustListing, ListingKey* key) {
    NoteFileTouch(name);
    // A key of the caller's is its own, made before the lock is taken.
    if (key) FoldedKey(name, *key);
    TableLock lock(ListingMutex());
    const FolderListing* listing = trustListing ? KnownListing(folder) : nullptr;
    if (!listing) listing = CurrentListing(folder, folderFd);
    if (!listing) return Refuse(ERROR_PATH_NOT_FOUND);
    // A folder being filled starts empty: its look-ups find nothing, and need no key to tell.
    const bool empty = listing->byFoldedName.empty();
    auto names = empty ? listing->byFoldedName.end() : listing->byFoldedName.find(key ? *key : FoldedKey(name));
    if (names == listing->byFoldedName.end() || names->second.Empty()) {
        stored->clear();
        return true;
    }
    // The exact name when it is there, else the first in name order, as a path's look-up takes.
    *stored = names->second.Chosen(ToUtf8(name));
    return true;
}

int OpenDeviceFolderWithoutLinks(const fs::path& folder) {
    // The root is taken as the program names it, a link or not, as the path calls take it.
    const fs::path& root = DeviceRoot();
    const fs::path below = folder.lexically_relative(root);
    if (below.empty() || *below.begin() == "..") {
        errno = EXDEV;
        return -1;
    }
    if (below == ".") return ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    BeneathFolder base;
    return base.Open(root.string()) ? base.OpenFolder(below.string()) : -1;
}

int OpenExactDevicePath(LPCWSTR devicePath, int flags) {
    std::vector<std::u16string_view> components;
    if ((flags & O_CREAT) || !SplitDevicePath(devicePath, &components) || components.empty()) return -1;
    NoteFileTouch(components.back());
    std::string path = DeviceRoot().native();
    for (std::u16string_view name : components) {
        path += '/';
        path += ToUtf8(name);
    }
    return OpenThroughNoLink(path, flags);
}

std::string ToUtf8(std::u16string_view text) {
    // Names are nearly always plain ASCII, which both forms spell alike.
    std::string out(text.size(), '\0');
    if (NarrowedAscii(text, out.data())) return out;
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void AppendFromUtf8(std::u16string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    if (WidenedAscii(text, out.data() + at)) return;
    out.resize(at);
    out += FromUtf8(text);
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    if (WidenedAscii(text, out.data())) return out;
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace host::sys
