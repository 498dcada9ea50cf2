// Name lists of the database search, grown in steps of 128 bytes.
#include "PAL/data/SearchNameList.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

namespace {
constexpr std::uint32_t kGrowStepChars = 128 / sizeof(WCHAR);
}

bool SearchNameList::Append(std::u16string_view name)
{
    // An empty name would read as the end of the list.
    if (name.empty())
        return true;
    std::uint32_t start = m_used ? m_used - 1 : 0;  // over the list's final NUL
    // The 2 counts the name's own NUL and the list's final one. Appending "a.pdb" to an empty list
    // needs 0 + 5 + 2 = 7 characters and takes a block of 64; a second five-letter name starts at
    // 6 and needs 13.
    std::uint32_t needed = start + static_cast<std::uint32_t>(name.size()) + 2;
    if (needed > m_capacity) {
        std::uint32_t capacity = (needed + kGrowStepChars - 1) / kGrowStepChars * kGrowStepChars;
        auto* names = static_cast<WCHAR*>(MemBlockNew(capacity * sizeof(WCHAR)));
        if (!names)
            return false;
        if (m_used)
            std::memcpy(names, m_names, m_used * sizeof(WCHAR));
        // The cursor points into the block about to be freed, so it is carried over as an offset.
        // A cursor resting on the final NUL then stands at the name appended there.
        std::uint32_t cursorAt = m_cursor ? static_cast<std::uint32_t>(m_cursor - m_names) : 0;
        MemBlockFree(m_names);
        m_names = names;
        m_cursor = m_names + cursorAt;
        m_capacity = capacity;
    }
    std::memcpy(m_names + start, name.data(), name.size() * sizeof(WCHAR));
    m_names[start + name.size()] = u'\0';
    m_names[start + name.size() + 1] = u'\0';
    m_used = needed;
    return true;
}

void SearchNameList::Advance()
{
    // At the end of the list Current() is null and the cursor stays put, never stepping past the
    // final NUL.
    if (const WCHAR* name = Current())
        m_cursor += std::char_traits<char16_t>::length(name) + 1;
}

void SearchNameList::Free()
{
    MemBlockFree(m_names);
    m_names = m_cursor = nullptr;
    m_used = m_capacity = 0;
}
