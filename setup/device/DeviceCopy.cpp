#include "setup/device/DeviceCopy.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/rapi/BulkCopy.h"
#include "host/rapi/Rapi.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/device/DeviceConnection.h"

namespace {

// Large blocks: each write crosses the connection as one call, and a stop is seen between them.
constexpr std::size_t kCopyBlock = 256 * 1024;
constexpr std::u16string_view kTempSuffix = u".tmp";

// Unnamed copies each hold a descriptor until their commit: at most half of what the process
// may open, the other half left to everything else; the copies past them take temporary names.
std::size_t UnnamedCopyLimit()
{
    rlimit files {};
    const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    return static_cast<std::size_t>(std::min<rlim_t>(soft, 1u << 20) / 2);
}

// The held folders' naming runs for one commit, ended however it ends.
class NamingRuns {
public:
    using Folders = std::unordered_map<std::u16string, std::unique_ptr<host::rapi::RemoteFolder>>;
    explicit NamingRuns(Folders& folders) : m_folders(folders)
    {
        for (auto& held : m_folders)
            held.second->BeginNamingRun();
    }
    NamingRuns(const NamingRuns&) = delete;
    NamingRuns& operator=(const NamingRuns&) = delete;
    ~NamingRuns()
    {
        for (auto& held : m_folders)
            held.second->EndNamingRun();
    }

private:
    Folders& m_folders;
};

std::u16string TemporaryName(std::u16string_view name)
{
    return std::u16string(name).append(kTempSuffix);
}

std::u16string Checked(std::u16string path)
{
    // Room for the temporary name and the terminator; the path is handed on, not copied.
    if (path.size() + kTempSuffix.size() >= MAX_PATH)
        path.clear();
    return path;
}

}  // namespace

std::u16string DatabaseDestination(const std::string& storage, const std::string& deviceFolder, const std::string& file)
{
    return DatabaseDestinations(storage).For(deviceFolder, file);
}

DatabaseDestinations::DatabaseDestinations(const std::string& storage)
{
    if (IsPlainName(storage))
        m_prefix = u"\\" + host::sys::FromUtf8(storage) + u"\\Orvane\\";
}

std::u16string DatabaseDestinations::For(const std::string& deviceFolder, const std::string& file) const
{
    const std::string_view base = BaseName(file);
    // A folder value may name sub-folders with either separator; the device's is the backslash.
    std::string folder = WithSeparator(deviceFolder, '\\');
    if (m_prefix.empty() || !IsPlainDeviceFolder(folder) || !IsPlainName(base))
        return {};
    std::u16string path;
    path.reserve(m_prefix.size() + folder.size() + 1 + base.size());
    path = m_prefix;
    if (!folder.empty()) {
        host::sys::AppendFromUtf8(path, folder);
        path += u'\\';
    }
    host::sys::AppendFromUtf8(path, base);
    return Checked(std::move(path));
}

std::u16string FontDestination(const std::u16string& fontsFolder, const std::string& file)
{
    const std::string_view base = BaseName(file);
    if (fontsFolder.empty() || !IsPlainName(base))
        return {};
    return Checked(fontsFolder + u"\\" + host::sys::FromUtf8(base));
}

bool CreateDeviceDirectoryPath(const std::u16string& path)
{
    if (path.empty() || path.size() >= MAX_PATH)
        return false;
    if (DeviceDirectoryExists(path))
        return true;
    std::size_t cut = path.rfind(u'\\');
    if (cut != std::u16string::npos && cut > 0) {
        if (!CreateDeviceDirectoryPath(path.substr(0, cut)))
            return false;
        if (cut + 1 == path.size())
            return true;
    }
    return CeCreateDirectory(path.c_str(), nullptr) != FALSE;
}

bool GetDeviceFontsFolder(std::u16string* folder)
{
    HKEY key;
    if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> data(520);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(data.size());
    LONG read = CeRegQueryValueEx(key, u"Fonts", nullptr, &type, data.data(), &size);
    CeRegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ || size < 2 || size % 2 != 0 || size > data.size())
        return false;
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data.data(), size);
    // The value must carry its terminator; what stands before it is the folder.
    std::size_t end = text.find(u'\0');
    if (end == std::u16string::npos)
        return false;
    text.resize(end);
    if (text.size() < 2 || text[0] != u'\\' || !IsPlainRelativePath(host::sys::ToUtf8(text.substr(1)), '\\', false))
        return false;
    *folder = text;
    return true;
}

DeviceCopyBatch::DeviceCopyBatch() : m_unnamedLimit(UnnamedCopyLimit()) { host::rapi::DeferCloseFlushes(); }

DeviceCopyBatch::~DeviceCopyBatch()
{
    DiscardPending();
    host::rapi::EndDeferredFlushes();
}

bool DeviceCopyBatch::Add(const std::string& source, const std::u16string& destination, ProgressCallback callback,
                          void* context)
{
    std::size_t cut = source.rfind('/');
    return cut == std::string::npos ? Add(".", source, destination, callback, context)
                                    : Add(source.substr(0, cut + 1), source.substr(cut + 1), destination, callback, context);
}

host::rapi::RemoteFolder* DeviceCopyBatch::HeldFolder(std::u16string_view folder)
{
    // Files come folder by folder: the last one held is found without a look-up, by a compare
    // of its bytes rather than one character after another.
    if (m_lastFolder && m_lastFolder->first.size() == folder.size() &&
        std::memcmp(m_lastFolder->first.data(), folder.data(), folder.size() * sizeof(char16_t)) == 0)
        return m_lastFolder->second.get();
    std::u16string key(folder);
    auto found = m_folders.find(key);
    if (found == m_folders.end()) {
        // Made and resolved once a batch; its files are then reached through it by name alone.
        CreateDeviceDirectoryPath(key);
        auto held = std::make_unique<host::rapi::RemoteFolder>();
        if (!held->Open(key.c_str())) {
            m_lastError = CeGetLastError();
            return nullptr;
        }
        // The copies' look-ups ask the folder once, not once a file, until the commit names them.
        held->BeginCopyRun();
        found = m_folders.emplace(std::move(key), std::move(held)).first;
    }
    m_lastFolder = &*found;
    return found->second.get();
}

bool DeviceCopyBatch::Add(const std::string& folder, const std::string& file, const std::u16string& destination,
                          std::size_t hash, ProgressCallback callback, void* context)
{
    m_lastError = ERROR_SUCCESS;
    m_sourceCut = false;
    if (destination.empty() || destination.size() + kTempSuffix.size() >= MAX_PATH)
        return false;
    // A second copy to the same place takes the place of the first, as one after the other would.
    if (m_pendingDestinations.Contains(destination, hash) && !Commit())
        return false;
    if (m_sourceFolder.Name() != folder)
        m_sourceFolder.Open(folder);
    DesktopFile input;
    if (!input.OpenBeneath(m_sourceFolder, file))
        return false;
    const std::size_t cut = destination.rfind(u'\\');
    if (cut == std::u16string::npos) {
        m_lastError = ERROR_INVALID_NAME;
        return false;
    }
    const std::u16string_view name = std::u16string_view(destination).substr(cut + 1);
    m_tempName.assign(name).append(kTempSuffix);
    const std::u16string& temp = m_tempName;
    // A folder that cannot be made or opened shows as the failure to create the file in it.
    host::rapi::RemoteFolder* device = HeldFolder(cut == 0 ? u"\\" : std::u16string_view(destination).substr(0, cut));
    if (!device)
        return false;
    // A name the folder does not hold, nor its temporary name, is written unnamed and named once
    // whole and on the disk: no temporary entry is made and none renamed. A replacement, a
    // stale temporary file to overwrite and a file system without unnamed files take the
    // temporary name.
    HANDLE output = INVALID_HANDLE_VALUE;
    bool unnamed = false;
    if (!m_unnamedRefused && m_unnamedHeld < m_unnamedLimit && device->IsFree({name, temp})) {
        output = device->CreateUnnamedFile(GENERIC_WRITE, FILE_SHARE_READ);
        unnamed = output != INVALID_HANDLE_VALUE;
        m_unnamedRefused = !unnamed && CeGetLastError() == ERROR_NOT_SUPPORTED;
        if (!unnamed && !m_unnamedRefused) {
            m_lastError = CeGetLastError();
            return false;
        }
    }
    if (!unnamed)
        output = device->CreateFile(temp, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    if (output == INVALID_HANDLE_VALUE) {
        m_lastError = CeGetLastError();
        device->DeleteFile(temp);
        return false;
    }
    const std::uint64_t size = input.SizeAtOpen();
    std::uint64_t count = 0;
    ProgressReports reports(callback, context);
    // The file's size when it was opened is what is copied: a write that comes back short
    // (the device full, or the file cut meanwhile) leaves the copy incomplete.
    bool refused = false;
    while (count < size) {
        const DWORD asked = static_cast<DWORD>(std::min<std::uint64_t>(kCopyBlock, size - count));
        DWORD written = 0;
        refused = !host::rapi::WriteFileFromDesktop(output, input.Descriptor(), count, asked, &written);
        if (refused || written != asked)
            break;
        count += written;
        if (!reports.Report(PercentOf(count, size)) || !PumpWaitingMessages())
            break;
    }
    bool complete = count == size;
    // Only a refused write has the device's reason; a source now shorter is the desktop's doing.
    m_sourceCut = !complete && input.Size() < size;
    input.Close();
    if (refused)
        m_lastError = CeGetLastError();
    // An unnamed copy stays open until its commit names it; closed, it is gone.
    if (!(unnamed ? complete && host::rapi::DeferFlushOfOpenFile(output) : CeCloseHandle(output)) && complete) {
        complete = false;
        m_lastError = CeGetLastError();
    }
    if (!complete) {
        if (unnamed)
            CeCloseHandle(output);
        else
            device->DeleteFile(temp);
        return false;
    }
    m_pending.push_back(PendingCopy{device, m_pendingDestinations.Add(destination, hash), cut + 1,
                                    unnamed ? output : INVALID_HANDLE_VALUE});
    if (unnamed)
        ++m_unnamedHeld;
    m_pendingBytes += count;
    return true;
}

bool DeviceCopyBatch::Commit()
{
    if (m_pending.empty())
        return true;
    // The temporaries' data reaches the disk before any takes a final name.
    if (!host::rapi::FlushDeferredWrites()) {
        m_lastError = CeGetLastError();
        DiscardPending();
        return false;
    }
    std::size_t renamed = 0;
    {
        // Each folder is asked once whether another program changed it, not once a name.
        NamingRuns runs(m_folders);
        for (; renamed < m_pending.size(); ++renamed) {
            if (DWORD error = GiveFinalName(m_pending[renamed]); error != ERROR_SUCCESS) {
                m_lastError = error;
                break;
            }
        }
    }
    m_committed += renamed;
    // The copies named are done with; those left, after a failure, are let go. Either way the
    // batch is empty again.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(renamed));
    const bool whole = m_pending.empty();
    DiscardPending();
    return whole;
}

DWORD DeviceCopyBatch::GiveFinalName(PendingCopy& copy)
{
    if (copy.unnamed == INVALID_HANDLE_VALUE)
        return copy.folder->MoveFile(TemporaryName(NameOf(copy)), NameOf(copy)) ? ERROR_SUCCESS : CeGetLastError();
    DWORD error = copy.folder->NameFile(copy.unnamed, NameOf(copy)) ? ERROR_SUCCESS : CeGetLastError();
    // A file that took the name since the copy began is replaced, as the temporary's rename would.
    const bool replaces = error == ERROR_ALREADY_EXISTS;
    const std::u16string temp = replaces ? TemporaryName(NameOf(copy)) : std::u16string();
    if (replaces) {
        copy.folder->DeleteFile(temp);
        error = copy.folder->NameFile(copy.unnamed, temp) ? ERROR_SUCCESS : CeGetLastError();
    }
    // Named, the file is kept by its name (and is no longer in use for the rename); not named,
    // its close lets it go.
    CeCloseHandle(copy.unnamed);
    copy.unnamed = INVALID_HANDLE_VALUE;
    if (replaces && error == ERROR_SUCCESS && !copy.folder->MoveFile(temp, NameOf(copy))) {
        error = CeGetLastError();
        copy.folder->DeleteFile(temp);
    }
    return error;
}

void DeviceCopyBatch::DiscardPending()
{
    for (const PendingCopy& copy : m_pending) {
        if (copy.unnamed != INVALID_HANDLE_VALUE)
            CeCloseHandle(copy.unnamed);
        else
            copy.folder->DeleteFile(TemporaryName(NameOf(copy)));
    }
    m_pendingDestinations.Clear();
    m_pending.clear();
    m_pendingBytes = 0;
    m_unnamedHeld = 0;
}

bool CopyFileToDevice(const std::string& source, const std::u16string& destination, ProgressCallback callback,
                      void* context)
{
    DeviceCopyBatch batch;
    return batch.Add(source, destination, callback, context) && batch.Commit();
}
