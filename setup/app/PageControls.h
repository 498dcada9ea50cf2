// Small helpers the pages share for their own controls and the sheet's buttons.
#pragma once

#include <cstdint>
#include <string>

#include "host/classlib/CWnd.h"

// A page's control.
void SetBar(const CWnd& page, int id, int percent);
void SetItemText(const CWnd& page, int id, LPCWSTR text);
void ShowItem(const CWnd& page, int id, bool show);
void EnableItem(const CWnd& page, int id, bool enable);

// The overall bar while a file of `current` bytes is `percent` done after `done` of `total`,
// rounded half up; `total` 0 divides nothing (the caller leaves the bar).
int OverallPercent(int percent, std::uint64_t current, std::uint64_t done, std::uint64_t total);

