// The order in which a sorted list of the selection page shows a kind of record: present
// records by name without regard to case, equal names in catalogue order, as the list itself
// sorts. Filled in that order, each new item goes to the list's end, so that a catalogue of
// 100,000 records fills its list in n log n instead of moving half the list for every item.
#pragma once

#include <vector>

#include "setup/catalogue/Catalogue.h"

// The catalogue indexes of the present records of `kind`, in the list's order.
std::vector<std::size_t> ListOrder(const Catalogue& catalogue, int kind);
