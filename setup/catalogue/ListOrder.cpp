#include "setup/catalogue/ListOrder.h"

#include <algorithm>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"

std::vector<std::size_t> ListOrder(const Catalogue& catalogue, int kind)
{
    std::vector<std::size_t> order;
    std::vector<std::u16string> keys(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (!catalogue[i].present || catalogue[i].kind != kind)
            continue;
        // The name folded where it was converted: one string an item.
        keys[i] = host::sys::FromUtf8(catalogue[i].name);
        for (char16_t& c : keys[i])
            c = host::sys::FoldCase(c);
        order.push_back(i);
    }
    // The places are sorted, not the names: equal names keep the catalogue's order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}
