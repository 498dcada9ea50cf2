// The one table of GDI objects: every handle is a 32-bit id unique across all kinds, so
// the kind of any handle can be told from the id alone.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "host/gdi/GdiObjects.h"

namespace host::gdi {

class ObjectTable {
public:
    static ObjectTable& Instance();

    // Stock objects are never deleted.
    std::uint32_t Add(GdiObject object, bool stock = false);

    // A deleted object that a context still holds is found only for that context's
    // drawing (`held`), never through its handle.
    template <typename T>
    T* Find(std::uint32_t id, bool held = false)
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end() || (it->second.deletePending && !held))
            return nullptr;
        return std::get_if<T>(it->second.object.get());
    }
    BitmapObject* FindBitmap(std::uint32_t id, bool held = false);

    // OBJ_PEN, OBJ_BRUSH, ... or 0 for an id that names nothing.
    DWORD TypeOf(std::uint32_t id);

    // An object still selected into a device context (or kept by its SaveDC) goes when
    // the last context lets it go; until then its handle no longer resolves.
    bool Delete(std::uint32_t id);
    // A device context let go of `id`: finish a pending deletion.
    void Released(std::uint32_t id);
    // Ends a device context and lets go of everything it held.
    bool RemoveDc(std::uint32_t id);

    std::uint32_t StockObject(int index) const;
    std::uint32_t DefaultBitmap() const { return m_defaultBitmap; }

private:
    struct Entry {
        std::unique_ptr<GdiObject> object;
        bool stock = false;
        bool deletePending = false;
    };

    ObjectTable();
    bool IsHeldByAnyDc(std::uint32_t id) const;
    void MakeStockObjects();

    std::unordered_map<std::uint32_t, Entry> m_entries;
    std::unordered_set<std::uint32_t> m_dcs;
    std::uint32_t m_nextId = 0x100;  // small values stay free: 0, 1 and the COLOR_ index + 1 brushes
    std::uint32_t m_stock[16] = {};
    std::uint32_t m_defaultBitmap = 0;
};

}  // namespace host::gdi
