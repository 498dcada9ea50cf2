// What every page of the installer's wizard shares: the banner across its top.
#pragma once

#include "host/classlib/CPropertyPage.h"
#include "setup/app/BannerPicture.h"

class CSetupPage : public CPropertyPage {
public:
    explicit CSetupPage(UINT templateId) : CPropertyPage(templateId) {}

    BOOL OnInitDialog() override;
    // The banner spans the page as the sheet sizes it, so that it stands alike on every page
    // whatever its template's width.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CBannerPicture m_banner;
};
