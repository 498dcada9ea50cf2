// A list of wide names stored back to back in one heap block, each NUL-terminated with one
// more NUL at the end, and a cursor at the next name to visit: one folder's file or
// subfolder names during the database search.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/win/WinTypes.h"

class SearchNameList {
public:
    SearchNameList() = default;
    SearchNameList(const SearchNameList&) = delete;
    SearchNameList& operator=(const SearchNameList&) = delete;
    ~SearchNameList() { Free(); }

    // False when the memory cannot be had. The cursor starts at the first name.
    bool Append(std::u16string_view name);
    // The name at the cursor; null when the list is empty or every name was visited.
    const WCHAR* Current() const { return m_cursor && *m_cursor ? m_cursor : nullptr; }
    void Advance();
    void Free();

private:
    WCHAR* m_names = nullptr;
    WCHAR* m_cursor = nullptr;
    // Characters in use, the final NUL included, and room in the block.
    std::uint32_t m_used = 0;
    std::uint32_t m_capacity = 0;
};
