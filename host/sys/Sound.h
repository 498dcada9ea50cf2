// Sounds: PlaySoundW on a .wav file of the device and MessageBeep, the system's default
// sound, played with the machine's player (aplay) when there is one and BIBLE_SOUND is not
// "off", and always recorded for tests.
#pragma once

#include <string>
#include <vector>

#include "host/win/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_FILENAME = 0x00020000;

// False when no file name is given or it cannot be resolved; a missing player is no failure.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
// Plays the system folder's Default.wav, when the device has one, without waiting for it.
BOOL MessageBeep(UINT type);

namespace host::sys::testing {
// The device paths of every sound asked for, in order.
const std::vector<std::u16string>& PlayedSounds();
void ClearPlayedSounds();
// How many times MessageBeep was called.
std::size_t BeepCount();
}  // namespace host::sys::testing
