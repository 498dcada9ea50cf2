#include "setup/catalogue/ListOrder.h"

#include <algorithm>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"

std::vector<std::size_t> ListOrder(const Catalogue& catalogue, int kind)
{
    std::vector<std::pair<std::u16string, std::size_t>> keyed;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].present && catalogue[i].kind == kind)
            keyed.emplace_back(host::sys::FoldCase(host::sys::FromUtf8(catalogue[i].name)), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}
