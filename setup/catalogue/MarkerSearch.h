// The search for the embedded setup description inside a database file: the first
// occurrence of a marker at or after a start offset, with progress and message pumping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/WorkPump.h"

constexpr std::string_view kSetupDataStart = "<setupxmldata>";
constexpr std::string_view kSetupDataEnd = "</setupxmldata>";
// A fragment longer than this is refused rather than read into memory.
constexpr std::uint64_t kMaxSetupDataSize = 1u << 20;

// The file offset of the marker's first occurrence at or after `start` and ending by `end`,
// or -1 when there is none, the file is shorter than `start`, or the callback or the quit
// message stopped it. The bytes searched are let go as the search passes them, so that a
// large file does not stay in memory.
std::int64_t FindMarkerInFile(DesktopFile& file, std::string_view marker, std::uint64_t start,
                              ProgressCallback callback, void* context, std::uint64_t end = UINT64_MAX);

// The bytes of [from, to) as text. False when the file is shorter than either end, when `to`
// lies before `from`, or when the quit message came while messages were pumped after the read.
bool ReadFileRange(DesktopFile& file, std::uint64_t from, std::uint64_t to, std::string* out,
                   ProgressCallback callback, void* context);

enum class SetupDataResult { Found, None, Refused };

// The bytes from the first start marker to the end of the first end marker after it.
// None: a marker is missing or the search was stopped; Refused: no end marker closes the
// fragment within kMaxSetupDataSize bytes, though the file goes on. No byte past that
// limit is read.
SetupDataResult ExtractEmbeddedSetupData(DesktopFile& file, std::string* out, ProgressCallback callback,
                                         void* context);
