// Messages registered by name, for windows of one program that agree on a name, not a number.
#include <map>
#include <string>

#include "host/win/WindowTable.h"

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    static std::map<std::u16string, UINT> registered;
    auto [it, added] = registered.emplace(host::win::ToLower(name), 0xC000 + static_cast<UINT>(registered.size()));
    return it->second;
}
