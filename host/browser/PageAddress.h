// Where an address the browser control is sent to leads, before anything is read: the blank
// page, a page file inside the control's local folder, or a page of the network, which the
// control never fetches. Anything else is refused.
#pragma once

#include <string>

namespace host::browser {

enum class AddressKind {
    Blank,        // about:blank
    LocalFile,    // `path`: a file inside the local folder
    Remote,       // http: or https:, shown as a pointer to the address
    Outside,      // a file address that leaves the local folder (or no folder is set)
    Unsupported,  // any other scheme, or an address that cannot be read
};

struct ResolvedAddress {
    AddressKind kind = AddressKind::Unsupported;
    std::string path;  // LocalFile and Outside: the file meant
};

// `localFolder` is where relative addresses start and what a file address must stay in;
// symbolic links are followed before that is judged.
ResolvedAddress ResolveAddress(const std::u16string& address, const std::string& localFolder);

// True for an http: or https: address with a host and no blank or control character.
bool IsWebAddress(const std::u16string& address);

}  // namespace host::browser
