// The resumable depth-first walk for databases of a type and creator, one folder level per
// frame, each frame listing its folder once when the walk enters it.
#include "PAL/data/DatabaseSearch.h"

#include <chrono>
#include <new>
#include <string>
#include <unordered_map>

#include "PAL/data/BigEndian.h"
#include "PAL/data/DatabaseLayout.h"
#include "PAL/data/DatabasePath.h"
#include "PAL/data/SearchNameList.h"
#include "PAL/data/StorageRoots.h"
#include "PAL/system/GrowArray.h"
#include "host/sys/CrtFiles.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/WinBaseTime.h"

struct SearchFrame {
    SearchFrame* parent = nullptr;
    SearchNameList files;
    // The stamp of each file of the list, in its order, and the index of the next one.
    GrowArray<DmFoundFileStamp> fileStamps{64};
    std::uint32_t nextFile = 0;
    // In the root frame: the full paths of the roots' search folders.
    SearchNameList subfolders;
    // The codes in the header of the file this frame last handed out.
    std::uint32_t foundType = 0;
    std::uint32_t foundCreator = 0;
    DmFoundFileStamp foundStamp;
};

namespace {

// A write this long before a listing cannot share its time with a write after it, even on
// storage that keeps times in steps of two seconds.
constexpr std::int64_t kSettledMicroseconds = 4 * 1000000;

std::int64_t MicrosecondsNow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The codes in the headers of settled files the walks have read, by device path, so that a
// file showing the same size and write time again is not read again. They belong to one
// device folder and are forgotten when another is used, or when there are very many.
struct KnownHeader {
    DmFoundFileStamp stamp;
    std::uint32_t type;
    std::uint32_t creator;
};
constexpr std::size_t kKnownHeaderLimit = 8192;

std::unordered_map<std::u16string, KnownHeader>& KnownHeaders()
{
    static std::unordered_map<std::u16string, KnownHeader> headers;
    static std::filesystem::path root;
    if (root.native() != host::sys::DeviceRoot().native() || headers.size() >= kKnownHeaderLimit) {
        headers.clear();
        root = host::sys::DeviceRoot();
    }
    return headers;
}

// The type and creator of the file's header, from what an earlier walk read when the file
// cannot have changed since; false when the header cannot be read.
bool ReadHeaderCodes(const std::u16string& path, const DmFoundFileStamp& stamp, std::uint32_t* type,
                     std::uint32_t* creator)
{
    auto& known = KnownHeaders();
    if (stamp.settled) {
        const auto it = known.find(path);
        if (it != known.end() && it->second.stamp.SameSettledFile(stamp)) {
            *type = it->second.type;
            *creator = it->second.creator;
            return true;
        }
    }
    host::sys::DeviceFile* file = host::sys::OpenDeviceFile(path.c_str(), "rb");
    if (!file)
        return false;
    std::uint8_t header[kDatabaseHeaderSize];
    std::size_t read = host::sys::ReadDeviceFile(file, header, sizeof header);
    host::sys::CloseDeviceFile(file);
    if (read != sizeof header)
        return false;
    *type = ReadBigEndian32(header + 60);
    *creator = ReadBigEndian32(header + 64);
    if (stamp.settled)
        known[path] = KnownHeader{stamp, *type, *creator};
    return true;
}

struct MatchContext {
    std::uint32_t type;
    std::uint32_t creator;
    std::uint16_t* cardNo;
    char* path;
    std::uint32_t foundType = 0;
    std::uint32_t foundCreator = 0;
};

// The names at the cursors of the frame's ancestors, outermost first, each followed by '\'.
std::u16string FolderPath(const SearchFrame* frame)
{
    std::u16string path;
    for (const SearchFrame* ancestor = frame->parent; ancestor; ancestor = ancestor->parent)
        path = std::u16string(ancestor->subfolders.Current()) + u'\\' + path;
    return path;
}

// Whether the name matches "*.pdb": it ends in ".pdb", letters in any case.
bool IsDatabaseFileName(std::u16string_view name)
{
    constexpr std::u16string_view kExtension = u".pdb";
    if (name.size() < kExtension.size())
        return false;
    const std::u16string_view end = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const char16_t c = end[i] >= u'A' && end[i] <= u'Z' ? char16_t(end[i] + (u'a' - u'A')) : end[i];
        if (c != kExtension[i])
            return false;
    }
    return true;
}

// The frame's database files (names matching "*.pdb", whatever their attributes) with their
// stamps, and its subfolders, from one listing of the folder; a missing folder lists nothing.
bool ListFolder(const std::u16string& folder, SearchFrame& frame)
{
    const std::u16string pattern = folder + u"*.*";
    if (pattern.size() >= MAX_PATH)
        return true;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    const std::int64_t listedAt = MicrosecondsNow();
    bool ok = true;
    do {
        std::u16string_view name = FoundFileName(found);
        if (name.empty())
            continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != u"." && name != u"..")
            ok = frame.subfolders.Append(name);
        if (ok && IsDatabaseFileName(name)) {
            ok = frame.files.Append(name);
            DmFoundFileStamp stamp;
            stamp.identity = found.dwOID;
            stamp.size = std::uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow;
            stamp.modified = host::sys::MicrosecondsFromFileTime(found.ftLastWriteTime);
            stamp.settled = stamp.modified < listedAt - kSettledMicroseconds;
            ok = ok && frame.fileStamps.Append(stamp);
        }
    } while (ok && FindNextFileW(find, &found));
    FindClose(find);
    return ok;
}

SearchFrame* OpenFrame(SearchFrame* parent, const std::u16string& folder)
{
    auto* frame = new (std::nothrow) SearchFrame;
    if (!frame)
        return nullptr;
    frame->parent = parent;
    if (!ListFolder(folder, *frame)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

// A readable file of at least a header whose type and creator match; its narrow path is
// handed out (a path that one byte per character cannot carry could not be opened by it).
bool HeaderMatches(const std::u16string& path, const DmFoundFileStamp& stamp, MatchContext& match)
{
    if (path.size() >= MAX_PATH || !ReadHeaderCodes(path, stamp, &match.foundType, &match.foundCreator))
        return false;
    if ((match.creator && match.foundCreator != match.creator) || (match.type && match.foundType != match.type))
        return false;
    if (!NarrowPath(path, match.path))
        return false;
    if (match.cardNo)
        *match.cardNo = 0;
    return true;
}

Err Walk(DmSearchState* state, MatchContext& match)
{
    SearchFrame* frame = *state;
    while (frame) {
        std::u16string folder = FolderPath(frame);
        while (const WCHAR* name = frame->files.Current()) {
            std::u16string path = folder + name;
            frame->files.Advance();
            const std::uint32_t index = frame->nextFile++;
            const DmFoundFileStamp stamp = index < frame->fileStamps.Count() ? frame->fileStamps[index] : DmFoundFileStamp{};
            if (HeaderMatches(path, stamp, match)) {
                frame->foundType = match.foundType;
                frame->foundCreator = match.foundCreator;
                frame->foundStamp = stamp;
                *state = frame;
                return errNone;
            }
        }
        frame->files.Free();
        frame->fileStamps.Resize(0);
        if (const WCHAR* subfolder = frame->subfolders.Current()) {
            SearchFrame* child = OpenFrame(frame, folder + subfolder + u'\\');
            if (child)
                frame = child;
            else
                frame->subfolders.Advance();  // no memory for this folder: go on without it
            continue;
        }
        SearchFrame* parent = frame->parent;
        delete frame;
        if (parent)
            parent->subfolders.Advance();
        frame = parent;
    }
    *state = nullptr;
    return dmErrCantFind;
}

SearchFrame* NewRootFrame(const GrowArray<StorageRoot>& roots)
{
    auto* frame = new (std::nothrow) SearchFrame;
    if (!frame)
        return nullptr;
    for (const StorageRoot& root : roots) {
        if (!frame->subfolders.Append(root.path)) {
            delete frame;
            return nullptr;
        }
    }
    return frame;
}

}  // namespace

Err DmGetNextDatabaseByTypeCreator(bool newSearch, DmSearchState* stateInfoP, std::uint32_t type,
                                   std::uint32_t creator, bool /*onlyLatestVers*/, std::uint16_t* cardNoP, char* dbID)
{
    if (!stateInfoP || !dbID || (!newSearch && !*stateInfoP))
        return dmErrCantFind;
    if (newSearch) {
        GrowArray<StorageRoot> roots(10);
        if (!CollectStorageRoots(roots) || roots.Count() == 0)
            return dmErrCantFind;
        DmFreeSearchState(stateInfoP, NewRootFrame(roots));
    }
    // A continued walk goes on over what its listings found, as they found it: the roots are
    // looked for when a search starts, not again on every call.
    if (!*stateInfoP)
        return dmErrCantFind;
    MatchContext match{type, creator, cardNoP, dbID};
    return Walk(stateInfoP, match);
}

bool DmSearchFoundCodes(DmSearchState state, std::uint32_t* type, std::uint32_t* creator)
{
    if (!state)
        return false;
    if (type)
        *type = state->foundType;
    if (creator)
        *creator = state->foundCreator;
    return true;
}

bool DmSearchFoundStamp(DmSearchState state, DmFoundFileStamp* stamp)
{
    if (!state)
        return false;
    if (stamp)
        *stamp = state->foundStamp;
    return true;
}

void DmFreeSearchState(DmSearchState* stateInfoP, DmSearchState newValue)
{
    if (!stateInfoP)
        return;
    for (SearchFrame* frame = *stateInfoP; frame;) {
        SearchFrame* parent = frame->parent;
        delete frame;
        frame = parent;
    }
    *stateInfoP = newValue;
}
