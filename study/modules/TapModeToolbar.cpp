// The tap-mode selector's items, and its lists kept in the preferences.
#include "study/modules/TapModeToolbar.h"

#include <iterator>

#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"

namespace {

constexpr SelectorItemEntry kTapModeItems[] = {
    {0, 1288, 0}, {4, 1296, 0}, {3, 1294, 0}, {2, 1292, 0}, {1, 1290, 0},
};

// The words beside each mode's picture in the drop-down, strings of the study resources.
struct TapModeLabel {
    u8 id;
    UINT label;
};
constexpr TapModeLabel kTapModeLabels[] = {
    {0, 33792}, {1, 33793}, {2, 33794}, {3, 33795}, {4, 33796},
};

constexpr u16 kTapModeHistoryCapacity = 5;
constexpr u16 kTapModeRecentCapacity = 3;

// The preferences keep the lists in the selector's layout, cut to their capacities; the
// selector never reads or writes past the capacity it is given.
SelectorIdList* RecentList(CStudyHost& host) { return reinterpret_cast<SelectorIdList*>(&host.Prefs().tapModeRecent); }

SelectorIdList* HistoryList(CStudyHost& host) { return reinterpret_cast<SelectorIdList*>(&host.Prefs().tapModeHistory); }

}  // namespace

CTapModeToolbar::CTapModeToolbar(CPALForm* form, u16 gadgetID, CStudyHost& host)
    : CMenuBarSelector(form, gadgetID, kTapModeFirstControlID, kTapModeSecondControlID, RecentList(host),
                       HistoryList(host), kTapModeHistoryCapacity, kTapModeRecentCapacity, kTapModeFirstMenuCommand)
{
}

void CTapModeToolbar::Open()
{
    SetItems(static_cast<u16>(std::size(kTapModeItems)), kTapModeItems);
    CMenuBarSelector::Open();
}

UINT CTapModeToolbar::ItemLabel(u8 id) const
{
    for (const TapModeLabel& entry : kTapModeLabels)
        if (entry.id == id)
            return entry.label;
    return 0;
}
