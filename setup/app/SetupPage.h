// What every page of the installer's wizard shares: the banner at its top.
#pragma once

#include "host/classlib/CPropertyPage.h"
#include "setup/app/BannerPicture.h"

class CSetupPage : public CPropertyPage {
public:
    explicit CSetupPage(UINT templateId) : CPropertyPage(templateId) {}

    BOOL OnInitDialog() override;

private:
    CBannerPicture m_banner;
};
