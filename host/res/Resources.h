// The resource calls of the platform over resource tables that the resource compiler
// generates and links into each program, plus the registration of such tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/win/WinTypes.h"

namespace host::res {

// A resource type or name as stored: an integer id, or a string when `name` is set.
struct ResourceName {
    WORD id = 0;
    const char16_t* name = nullptr;
};

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

struct ResourceTable {
    const ResourceEntry* entries = nullptr;
    std::size_t count = 0;
};

// Makes a table's resources findable. Tables registered later are searched first, so a
// test's extra table can stand in for a program resource of the same type and name.
void RegisterResources(const ResourceTable& table);
// Removes a table again; handles to its resources stop working.
void UnregisterResources(const ResourceTable& table);
// Changes whenever a table is registered or removed: what was derived from resources found
// before may no longer stand.
std::uint32_t ResourceTablesGeneration();

// The generated source holds one of these at namespace scope: it registers the
// program's table before main runs.
class ResourceRegistration {
public:
    explicit ResourceRegistration(const ResourceTable& table) { RegisterResources(table); }
};

// The byte count from `data` to the end of the resource that holds it, for calls that
// receive only a template pointer. Memory that no resource holds was built by the caller
// itself and its size is not known here: the answer is then the largest size.
std::size_t ResourceDataSize(const void* data);

// The integer ids of every registered resource of an integer type, ascending, each once:
// what a sweep over all of a program's dialogs or menus walks.
std::vector<WORD> ResourceIdsOfType(WORD type);

}  // namespace host::res

// Resource types and names given as MAKEINTRESOURCEW ids or as strings; string types and
// names match without regard to case, as on the platform. A null module or the program's
// own instance finds the program's resources; any other module finds none.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resource);

// Calls `proc` with the name of every program resource of `type` (an id as
// MAKEINTRESOURCEW, or a string) once, newest table first, until it answers FALSE.
// FALSE when no resource of the type was found or `proc` stopped the walk.
using ENUMRESNAMEPROCW = BOOL (*)(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param);
BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param);

// Copies string `id` of the string tables into `buffer` (at most bufferMax - 1 characters
// and a 0) and returns the characters copied, 0 when there is no such string. With
// bufferMax 0, `buffer` receives a read-only pointer to the stored text (not 0-ended).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
