// The selection page fills its sorted lists in the order they would sort themselves into:
// the same rows as inserting in catalogue order, for names that differ only in case, equal
// names, absent records and other kinds.
#include <gtest/gtest.h>

#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "host/win/WinUser.h"
#include "setup/catalogue/ListOrder.h"

namespace {

// The item data of a sorted list filled with the records at `indexes`, in that order.
std::vector<LPARAM> SortedListOf(const Catalogue& catalogue, const std::vector<std::size_t>& indexes)
{
    HWND list = CreateWindowExW(0, u"SysListView32", u"", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                HWND(), HMENU(), HINSTANCE(), nullptr);
    for (std::size_t i : indexes) {
        std::u16string name = host::sys::FromUtf8(catalogue[i].name);
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = 0;
        item.pszText = name.data();
        item.lParam = static_cast<LPARAM>(i);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<LPARAM> rows;
    for (int i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i) {
        LVITEMW read;
        read.mask = LVIF_PARAM;
        read.iItem = i;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
        rows.push_back(read.lParam);
    }
    DestroyWindow(list);
    return rows;
}

struct Entry {
    const char* name;
    int kind;
    bool present;
};

Catalogue CatalogueOf(const std::vector<Entry>& entries)
{
    Catalogue catalogue;
    for (const Entry& e : entries) {
        SetupComponent record;
        record.name = e.name;
        record.kind = e.kind;
        record.present = e.present;
        catalogue.push_back(record);
    }
    return catalogue;
}

// The databases' order is the rows the list sorts them into, filled in catalogue order.
void ExpectTheListsOwnOrder(const Catalogue& catalogue)
{
    std::vector<std::size_t> catalogueOrder;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].present && catalogue[i].kind == kKindDatabase)
            catalogueOrder.push_back(i);
    std::vector<std::size_t> order = ListOrder(catalogue, kKindDatabase);
    EXPECT_EQ(order.size(), catalogueOrder.size()) << "absent records and other kinds are left out";
    const std::vector<LPARAM> rows = SortedListOf(catalogue, catalogueOrder);
    EXPECT_EQ(std::vector<LPARAM>(order.begin(), order.end()), rows) << "the order is the rows' own";
    EXPECT_EQ(SortedListOf(catalogue, order), rows);
}

TEST(ListOrderTest, FillingInListOrderGivesTheRowsTheListWouldSortInto)
{
    const Catalogue catalogue = CatalogueOf({
        {"Webster", kKindDatabase, true},  {"king james", kKindDatabase, true}, {"King James", kKindDatabase, true},
        {"Absent", kKindDatabase, false},  {"Reader", kKindApplication, true},  {"KING JAMES", kKindDatabase, true},
        {"Ärger", kKindDatabase, true},    {"", kKindDatabase, true},           {"Webster", kKindDatabase, true},
        {"Zürich", kKindDatabase, true},   {"ab", kKindDatabase, true},          {"Ab", kKindDatabase, true},
        // Beyond the first plane (two units) and near the top of it: the units' order counts.
        {"\xF0\x9D\x94\xB8", kKindDatabase, true}, {"\xEF\xBC\xA1", kKindDatabase, true}, {"a\xC3\xA4", kKindDatabase, true},
    });
    ExpectTheListsOwnOrder(catalogue);
    EXPECT_EQ(ListOrder(catalogue, kKindApplication), (std::vector<std::size_t>{4}));
}

TEST(ListOrderTest, NamesSharingALongBeginningSortByWhatFollowsIt)
{
    // Every name shares its first bytes, some share eight more, one is the start of others,
    // and the characters just outside 'A' to 'Z' do not fold; the last list ends beyond ASCII.
    const std::vector<std::vector<Entry>> catalogues = {
        {{"Small words 10", kKindDatabase, true},        {"small words 1", kKindDatabase, true},
         {"Small Words 2", kKindDatabase, true},         {"Small words 1", kKindDatabase, true},
         {"Small words ", kKindDatabase, true},          {"Small words 100000000", kKindDatabase, true},
         {"Small words 10000000@", kKindDatabase, true}, {"Small words 10000000[", kKindDatabase, true},
         {"Small words 10000000`", kKindDatabase, true}, {"SMALL WORDS 10000000{", kKindDatabase, true},
         {"Small words 10000000Z", kKindDatabase, true}, {"Small words 10000000a", kKindDatabase, true}},
        {{"Psalms A", kKindDatabase, true}, {"psalms a", kKindDatabase, true}, {"Psalms", kKindDatabase, true},
         {"Psalms \xC3\x84", kKindDatabase, true}, {"Psalms \xC3\xA4", kKindDatabase, true}},
    };
    for (const std::vector<Entry>& entries : catalogues)
        ExpectTheListsOwnOrder(CatalogueOf(entries));
}

}  // namespace
