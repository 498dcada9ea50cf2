// The user's private folder for what processes of this program share: named mutexes and
// the sockets of the instance channel.
#pragma once

#include <string>

namespace host::sys {

// $XDG_RUNTIME_DIR/bible-host, or /tmp/bible-host-<uid>; made 0700 when missing. Empty
// when it cannot be made or is not this user's alone (owned by another, or open to others).
std::string RuntimeFolder();

// True when a socket's peer runs as this user.
bool PeerIsSameUser(int socket);
bool IsSameUser(unsigned peerUid);

}  // namespace host::sys
