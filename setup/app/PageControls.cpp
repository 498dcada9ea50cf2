/*
 * Sets a page's controls by their ids and works out a run's overall percentage from byte counts.
 */
#include "setup/app/PageControls.h"

#include <cmath>

#include "host/win/CommonControls.h"

void SetBar(const CWnd& page, int id, int percent) { ::SendMessageW(page.GetDlgItem(id), PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

void SetItemText(const CWnd& page, int id, LPCWSTR text) { ::SetWindowTextW(page.GetDlgItem(id), text); }

void ShowItem(const CWnd& page, int id, bool show) { ::ShowWindow(page.GetDlgItem(id), show ? SW_SHOW : SW_HIDE); }

void EnableItem(const CWnd& page, int id, bool enable) { ::EnableWindow(page.GetDlgItem(id), enable ? TRUE : FALSE); }

int OverallPercent(int percent, std::uint64_t current, std::uint64_t done, std::uint64_t total)
{
    if (total == 0)
        return 0;
    // At 50 percent of 300 bytes, after 100 of 1000, this is (150 + 100) * 100 / 1000 = 25.
    // Working in double keeps large byte counts from overflowing when multiplied.
    double share = (percent * 0.01 * static_cast<double>(current) + static_cast<double>(done)) * 100.0 /
                   static_cast<double>(total);
    return static_cast<int>(std::floor(share + 0.5));
}
