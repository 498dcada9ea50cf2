// Sounds from .wav files, handed to the machine's player without a shell (argv only).
#include "host/sys/Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/win/WinUser.h"

extern char** environ;

namespace host::sys {

namespace {

struct SoundLog {
    std::mutex mutex;
    std::vector<std::u16string> played;
    std::size_t beeps = 0;
};

// The function-local static is built on the first call, and C++ makes that construction
// thread-safe.
SoundLog& Log() {
    static SoundLog log;
    return log;
}

// Only the exact text "off" silences the output: an unset variable, an empty one or "OFF" leaves
// it on.
bool SoundOutputWanted() {
    const char* setting = std::getenv("BIBLE_SOUND");
    return !(setting && std::strcmp(setting, "off") == 0);
}

// The player's full path from PATH, or empty when the machine has none.
std::string FindPlayer() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    // Cuts off one folder per pass: "/usr/bin::/bin" tries /usr/bin, skips the empty part, then
    // tries /bin. The last part has no colon, so rest becomes empty and the loop ends.
    while (!rest.empty()) {
        std::size_t cut = rest.find(':');
        std::string folder(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (folder.empty()) continue;
        std::string candidate = folder + "/aplay";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

void Play(const std::string& file, bool wait) {
    // PATH is searched once per process, and a missing player is remembered too, so a later change
    // of PATH has no effect.
    static const std::string player = FindPlayer();
    if (player.empty()) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string quiet = "-q";
    std::string separator = "--";  // a file name is never taken for an option
    // argv wants writable char pointers, so its words live in local strings that outlast the spawn
    // call.
    std::string target = file;
    char* argv[] = {const_cast<char*>(player.c_str()), quiet.data(), separator.data(), target.data(), nullptr};
    pid_t child = 0;
    int error = posix_spawn(&child, player.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno; without a child there is
    // nothing to reap.
    if (error != 0) return;
    if (wait) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // The child must still be reaped or it would stay a zombie, so a detached thread waits for
        // it. The pid is captured by value because Play may return first.
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

}  // namespace

namespace testing {

const std::vector<std::u16string>& PlayedSounds() { return Log().played; }

void ClearPlayedSounds() {
    SoundLog& log = Log();
    std::lock_guard lock(log.mutex);
    log.played.clear();
    log.beeps = 0;
}

std::size_t BeepCount() {
    SoundLog& log = Log();
    std::lock_guard lock(log.mutex);
    return log.beeps;
}

}  // namespace testing

}  // namespace host::sys

using namespace host::sys;

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (!sound) return TRUE;  // a stop request: a started player runs to its end here
    if (!(flags & SND_FILENAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        // Recorded before the path is checked, so a sound that fails to resolve is logged too,
        // under the name as given. The block releases the lock before a synchronous play can hold
        // it up.
        SoundLog& log = Log();
        std::lock_guard lock(log.mutex);
        log.played.emplace_back(sound);
    }
    // A bare file name is a sound of the system folder, as on the handheld.
    std::u16string path(sound);
    if (path.find_first_of(u"\\/") == std::u16string::npos) path = u"\\Windows\\" + path;
    ResolvedPath resolved;
    if (!ResolveDevicePath(path.c_str(), &resolved)) return FALSE;
    struct stat info {};
    if (::stat(resolved.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // SND_SYNC is 0, so a wait is asked for by the absence of SND_ASYNC.
    if (SoundOutputWanted()) Play(resolved.path.string(), !(flags & SND_ASYNC));
    return TRUE;
}

BOOL MessageBeep(UINT) {
    {
        SoundLog& log = Log();
        std::lock_guard lock(log.mutex);
        ++log.beeps;
    }
    ResolvedPath resolved;
    struct stat info {};
    // With output off the test stops before the path is resolved; the beep is already counted.
    if (SoundOutputWanted() && ResolveDevicePath(u"\\Windows\\Default.wav", &resolved) &&
        ::stat(resolved.path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        Play(resolved.path.string(), false);
    return TRUE;
}
