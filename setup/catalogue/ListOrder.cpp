#include "setup/catalogue/ListOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/sys/AsciiRuns.h"
#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"

namespace {

// A record's place, where its folded name lies in the keys, and eight bytes of that key (the
// ones after what every key shares) as one number, most significant first, padded with zeros:
// most comparisons are then one compare of numbers.
struct Keyed {
    std::size_t index;
    std::size_t at;
    std::size_t size;
    std::uint64_t head;
};

// The folded names, one after the other in one string. While every name is ASCII each unit
// takes one byte; the first name beyond it widens all the keys to two bytes a unit, high byte
// first. Either way the bytes compare as the units do, so a comparison of two keys is one memcmp.
class FoldedKeys {
public:
    // Appends the name's key and tells where it starts.
    std::size_t Append(std::string_view name)
    {
        const std::size_t at = m_bytes.size();
        if (!m_wide) {
            m_bytes.resize(at + name.size());
            if (host::sys::FoldedAscii(name, m_bytes.data() + at))
                return at;
            m_bytes.resize(at);
            Widen();
        }
        const std::u16string units = host::sys::FromUtf8(name);
        const std::size_t wideAt = m_bytes.size();
        m_bytes.resize(wideAt + 2 * units.size());
        char* out = m_bytes.data() + wideAt;
        for (std::size_t i = 0; i < units.size(); ++i)
            PutWide(out + 2 * i, host::sys::FoldCase(units[i]));
        return wideAt;
    }
    bool Wide() const { return m_wide; }
    const std::string& Bytes() const { return m_bytes; }

private:
    static void PutWide(char* out, char16_t unit)
    {
        out[0] = static_cast<char>(unit >> 8);
        out[1] = static_cast<char>(unit & 0xFF);
    }
    void Widen()
    {
        std::string wide(2 * m_bytes.size(), '\0');
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            wide[2 * i + 1] = m_bytes[i];
        m_bytes = std::move(wide);
        m_wide = true;
    }

    std::string m_bytes;
    bool m_wide = false;
};

// How many leading bytes every key shares, told eight bytes a step.
std::size_t SharedPrefix(const std::string& bytes, const std::vector<Keyed>& keyed)
{
    if (keyed.empty())
        return 0;
    const char* first = bytes.data() + keyed.front().at;
    std::size_t shared = keyed.front().size;
    for (const Keyed& k : keyed) {
        const char* other = bytes.data() + k.at;
        const std::size_t common = std::min(shared, k.size);
        std::size_t same = 0;
        while (same + 8 <= common && std::memcmp(first + same, other + same, 8) == 0)
            same += 8;
        while (same < common && first[same] == other[same])
            ++same;
        shared = same;
    }
    return shared;
}

}  // namespace

std::vector<std::size_t> ListOrder(const Catalogue& catalogue, int kind)
{
    std::vector<Keyed> keyed;
    FoldedKeys keys;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (!catalogue[i].present || catalogue[i].kind != kind)
            continue;
        const bool wasWide = keys.Wide();
        const std::size_t at = keys.Append(catalogue[i].name);
        if (keys.Wide() && !wasWide)
            for (Keyed& k : keyed) {
                k.at *= 2;
                k.size *= 2;
            }
        keyed.push_back(Keyed{i, at, keys.Bytes().size() - at, 0});
    }
    const std::string& bytes = keys.Bytes();
    const std::size_t shared = SharedPrefix(bytes, keyed);
    for (Keyed& k : keyed) {
        std::uint64_t head = 0;
        std::memcpy(&head, bytes.data() + k.at + shared, std::min<std::size_t>(sizeof head, k.size - shared));
        // The first byte most significant.
        k.head = std::endian::native == std::endian::little ? __builtin_bswap64(head) : head;
    }
    const char* all = bytes.data();
    // Equal heads fall back to the keys past what all share; equal names keep the catalogue's order.
    std::sort(keyed.begin(), keyed.end(), [all, shared](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const int order = std::string_view(all + a.at + shared, a.size - shared)
                              .compare(std::string_view(all + b.at + shared, b.size - shared));
        return order != 0 ? order < 0 : a.index < b.index;
    });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const Keyed& k : keyed)
        order.push_back(k.index);
    return order;
}
