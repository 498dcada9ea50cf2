/*
 * Owns the GDI objects in one map, under ids from a rising counter, and decides when each is
 * freed. Objects enter through Add, are looked up by id and leave through Delete, or RemoveDc for
 * device contexts. Deleting an object that a context still holds only marks its entry; Released
 * erases it once no current or saved state names it. Code that replaces a selected object must
 * therefore change the state first and call Released afterwards. A separate set of context ids
 * lets the search for holders skip the other objects.
 */
#include "host/gdi/ObjectTable.h"

#include <algorithm>
#include <iterator>

namespace host::gdi {
namespace {

// The last of the 16 slots of m_stock; a larger index would write past the array.
constexpr int kDefaultPaletteIndex = 15;

// Visitor with one overload per kind of object. std::visit will not compile if a kind lacks one,
// so a new kind in GdiObject needs a line here.
struct TypeOfObject {
    DWORD operator()(const PenObject&) const { return OBJ_PEN; }
    DWORD operator()(const BrushObject&) const { return OBJ_BRUSH; }
    DWORD operator()(const FontObject&) const { return OBJ_FONT; }
    DWORD operator()(const std::unique_ptr<BitmapObject>&) const { return OBJ_BITMAP; }
    DWORD operator()(const RegionObject&) const { return OBJ_REGION; }
    DWORD operator()(const PaletteObject&) const { return OBJ_PAL; }
    DWORD operator()(const DeviceContext& dc) const { return dc.memory ? OBJ_MEMDC : OBJ_DC; }
};

// Must name the same five fields as the release step in RemoveDc. A selectable field missing here
// would let Delete erase an object still in use.
bool StateHolds(const DcState& s, std::uint32_t id)
{
    return s.pen == id || s.brush == id || s.font == id || s.bitmap == id || s.palette == id;
}

}  // namespace

ObjectTable& ObjectTable::Instance()
{
    // Never destroyed: what is left in it at the end goes with the process, not one object
    // at a time.
    static ObjectTable& table = *new ObjectTable;
    return table;
}

ObjectTable::ObjectTable() { MakeStockObjects(); }

// Ids follow the order of the calls, starting at 0x100: the five solid brushes get 0x100 to 0x104
// and the null brush 0x105. Slots not filled here stay 0, the same answer StockObject gives for an
// index out of range.
void ObjectTable::MakeStockObjects()
{
    const struct {
        int index;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                   {LTGRAY_BRUSH, RGB(192, 192, 192)},
                   {GRAY_BRUSH, RGB(128, 128, 128)},
                   {DKGRAY_BRUSH, RGB(64, 64, 64)},
                   {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const auto& b : brushes)
        m_stock[b.index] = Add(BrushObject{BrushObject::Kind::Solid, b.color, {}}, true);
    m_stock[NULL_BRUSH] = Add(BrushObject{BrushObject::Kind::Null, 0, {}}, true);
    m_stock[WHITE_PEN] = Add(PenObject{PS_SOLID, 0, RGB(255, 255, 255)}, true);
    m_stock[BLACK_PEN] = Add(PenObject{PS_SOLID, 0, RGB(0, 0, 0)}, true);
    m_stock[NULL_PEN] = Add(PenObject{PS_NULL, 0, 0}, true);

    FontObject system;
    // A negative height asks for the character height, without internal leading, instead of the
    // cell height.
    system.logFont.lfHeight = -12;
    system.logFont.lfWeight = FW_NORMAL;
    system.logFont.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // std::end lies past the terminating zero, so seven units are copied for the six letters.
    std::copy(std::begin(face), std::end(face), system.logFont.lfFaceName);
    m_stock[SYSTEM_FONT] = Add(std::move(system), true);
    m_stock[kDefaultPaletteIndex] = Add(PaletteObject{}, true);
    // What a new memory device context holds before a bitmap is selected into it.
    m_defaultBitmap = Add(BitmapObject::Make(1, 1, 1, false, false), true);
}

std::uint32_t ObjectTable::Add(GdiObject object, bool stock)
{
    // Ids are not handed out again after a deletion, so an old handle finds nothing instead of a
    // newer object.
    const std::uint32_t id = m_nextId++;
    if (std::holds_alternative<DeviceContext>(object))
        m_dcs.insert(id);
    m_entries.emplace(id, Entry{std::make_unique<GdiObject>(std::move(object)), stock, false});
    return id;
}

BitmapObject* ObjectTable::FindBitmap(std::uint32_t id, bool held)
{
    auto* holder = Find<std::unique_ptr<BitmapObject>>(id, held);
    return holder ? holder->get() : nullptr;
}

DWORD ObjectTable::TypeOf(std::uint32_t id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end() || it->second.deletePending)
        return 0;
    return std::visit(TypeOfObject{}, *it->second.object);
}

std::uint32_t ObjectTable::StockObject(int index) const
{
    if (index < 0 || index >= static_cast<int>(std::size(m_stock)))
        return 0;
    return m_stock[index];
}

bool ObjectTable::IsHeldByAnyDc(std::uint32_t id) const
{
    // Every id in m_dcs must have a context entry in the map: at() and std::get throw otherwise.
    // Saved states count as well, because RestoreDC can bring their objects back.
    for (std::uint32_t dcId : m_dcs) {
        const auto& dc = std::get<DeviceContext>(*m_entries.at(dcId).object);
        if (StateHolds(dc.state, id))
            return true;
        for (const DcState& s : dc.saved)
            if (StateHolds(s, id))
                return true;
    }
    return false;
}

bool ObjectTable::Delete(std::uint32_t id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end() || it->second.deletePending)
        return false;
    if (it->second.stock)
        return true;  // deleting a stock object is harmless and keeps it
    if (std::holds_alternative<DeviceContext>(*it->second.object))
        return false;  // contexts go through DeleteDC
    if (IsHeldByAnyDc(id)) {
        // From here the handle is dead to TypeOf, to a plain Find and to a second Delete, while
        // drawing still reaches the object by passing `held`.
        it->second.deletePending = true;
        return true;
    }
    m_entries.erase(it);
    return true;
}

// May be called with any id: unknown ones, and objects nobody has deleted, are left alone.
void ObjectTable::Released(std::uint32_t id)
{
    auto it = m_entries.find(id);
    if (it != m_entries.end() && it->second.deletePending && !IsHeldByAnyDc(id))
        m_entries.erase(it);
}

bool ObjectTable::RemoveDc(std::uint32_t id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !std::holds_alternative<DeviceContext>(*it->second.object))
        return false;
    // The states are moved out so that the entry can go before anything is released. A context
    // still in the table would count as a holder of its own objects, and their pending deletions
    // would never finish.
    const DeviceContext dc = std::move(std::get<DeviceContext>(*it->second.object));
    m_dcs.erase(id);
    m_entries.erase(it);
    // The same id may turn up in several states; the first call erases it and the later ones find
    // nothing.
    auto release = [this](const DcState& s) {
        for (std::uint32_t held : {s.pen, s.brush, s.font, s.bitmap, s.palette})
            Released(held);
    };
    release(dc.state);
    for (const DcState& s : dc.saved)
        release(s);
    return true;
}

}  // namespace host::gdi
