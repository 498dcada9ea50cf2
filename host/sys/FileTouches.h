// A test seam counting how often this process reaches the files of one name: each path the
// host's file calls resolve, open or take the stamp of that ends in it, and each such entry a
// folder listing reads, so that a test can hold a run of the program to the touches it may make.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::sys {

// Told by the file calls the last name of every path they reach; nothing unless counting.
void NoteFileTouch(std::u16string_view name);

namespace testing {
// Counts from 0 the touches of files of that name, without regard to case; empty stops.
void CountTouchesOf(const std::u16string& name);
std::size_t FileTouchCount();
}  // namespace testing

}  // namespace host::sys
