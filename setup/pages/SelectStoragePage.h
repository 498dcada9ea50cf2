// The fifth page: the device storage that receives the databases, main memory or a card,
// read once from the device when the page is first shown.
#pragma once

#include <string>

#include "setup/app/SetupPage.h"

class CSelectStoragePage : public CSetupPage {
public:
    CSelectStoragePage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The chosen storage as the combo box shows it; empty when there is none.
    std::u16string StorageName() const;

private:
    void UpdateButtons();
};
