#include "setup/catalogue/ListOrder.h"

#include <algorithm>
#include <string_view>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"

namespace {

// A record's place and where its folded name lies in the keys.
struct Keyed {
    std::size_t index;
    std::size_t at;
    std::size_t size;
};

// Appends the name folded, each unit high byte first: the bytes then compare as the units do,
// so that a comparison of two keys is one memcmp.
void AppendFoldedKey(std::string& keys, std::string_view name)
{
    auto put = [](char* out, char16_t unit) {
        const char16_t folded = host::sys::FoldCase(unit);
        out[0] = static_cast<char>(folded >> 8);
        out[1] = static_cast<char>(folded & 0xFF);
    };
    const std::size_t at = keys.size();
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        keys.resize(at + 2 * name.size());
        for (std::size_t i = 0; i < name.size(); ++i)
            put(&keys[at + 2 * i], static_cast<char16_t>(name[i]));
    } else {
        const std::u16string units = host::sys::FromUtf8(name);
        keys.resize(at + 2 * units.size());
        for (std::size_t i = 0; i < units.size(); ++i)
            put(&keys[at + 2 * i], units[i]);
    }
}

}  // namespace

std::vector<std::size_t> ListOrder(const Catalogue& catalogue, int kind)
{
    std::vector<Keyed> keyed;
    std::string keys;  // every key, one after the other: one string in all
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (!catalogue[i].present || catalogue[i].kind != kind)
            continue;
        const std::size_t at = keys.size();
        AppendFoldedKey(keys, catalogue[i].name);
        keyed.push_back(Keyed{i, at, keys.size() - at});
    }
    const char* all = keys.data();
    // Equal names keep the catalogue's order.
    std::stable_sort(keyed.begin(), keyed.end(), [all](const Keyed& a, const Keyed& b) {
        return std::string_view(all + a.at, a.size) < std::string_view(all + b.at, b.size);
    });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const Keyed& k : keyed)
        order.push_back(k.index);
    return order;
}
