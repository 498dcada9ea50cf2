// A table of resources made at run time, for tests that need a resource the program's
// script does not hold (or a broken one): registered while the object lives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/res/Resources.h"

namespace host::res {

class ExtraResources {
public:
    ExtraResources() = default;
    ~ExtraResources();
    ExtraResources(const ExtraResources&) = delete;
    ExtraResources& operator=(const ExtraResources&) = delete;

    // Type and name as for FindResourceW: MAKEINTRESOURCEW ids or strings. Each addition
    // registers the table afresh, so handles found before it stop working: add first.
    void Add(LPCWSTR type, LPCWSTR name, std::vector<unsigned char> bytes);

private:
    void Reregister();
    ResourceName Keep(LPCWSTR typeOrName);

    std::deque<std::u16string> m_strings;
    std::deque<std::vector<unsigned char>> m_bytes;
    std::vector<ResourceEntry> m_entries;
    ResourceTable m_table;
    bool m_registered = false;
};

}  // namespace host::res
