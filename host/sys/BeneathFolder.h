// Opening a file that outside input names below a folder: every component is looked up
// beneath the folder, no link is followed, and nothing waits on what is not a regular file
// (a pipe or a device in a file's place).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host::sys {

enum class BeneathStatus {
    Opened,
    Missing,      // some component does not exist
    Outside,      // absolute, or climbs out with ".."
    Link,         // some component is a symbolic link
    NotRegular,   // a folder, a pipe, a device or a socket
    Unreadable,   // any other refusal of the system (permissions, a name too long)
};

struct BeneathFile {
    int fd = -1;  // open for reading when Opened; the caller closes it
    BeneathStatus status = BeneathStatus::Missing;
    std::uint64_t size = 0;  // when Opened, the size at the open
};

// Opens `relative` ('/'-separated) beneath `folder` for reading. The folder itself is taken
// as it is named: it is the caller's choice, not outside input.
BeneathFile OpenBeneath(const std::string& folder, std::string_view relative);

// A folder held open for many such opens beneath it, each then made from its descriptor.
class BeneathFolder {
public:
    BeneathFolder() = default;
    BeneathFolder(const BeneathFolder&) = delete;
    BeneathFolder& operator=(const BeneathFolder&) = delete;
    ~BeneathFolder();

    // False (errno set) when the folder does not open.
    bool Open(const std::string& folder);
    // The folder as named to the last Open that succeeded; empty while none is open.
    const std::string& Name() const { return m_name; }
    BeneathFile OpenFile(std::string_view relative) const;
    // The folder `relative` beneath it opened as a folder, through no link: its descriptor,
    // for the caller to close, or -1 (errno ELOOP where a component is a link).
    int OpenFolder(std::string_view relative) const;
    // What OpenFile would find, told without opening the file (fd stays -1): a stat of the
    // last name in its folder and the kernel's check of the read right, the folder opened
    // once for a run of files in it. What these cannot vouch for (no read right, a socket or
    // a device) is opened and closed to ask.
    BeneathFile LookAtFile(std::string_view relative);

private:
    BeneathFile AskByOpening(std::string_view relative) const;

    int m_fd = -1;
    std::string m_name;
    // The folder of the last file looked at: its path beneath, and its descriptor or why it
    // did not open.
    std::string m_lastFolder;
    int m_lastFolderFd = -1;
    BeneathStatus m_lastFolderStatus = BeneathStatus::Missing;
    bool m_hasLastFolder = false;
};

// `path` opened for reading without following a link at its last component and without
// blocking; only a regular file opens.
BeneathFile OpenRegularFile(const std::string& path);

// Why a file was not opened, as the end of a sentence ("passes through a link").
const char* BeneathStatusText(BeneathStatus status);

}  // namespace host::sys
