// The picture at the top of every page: bitmap 129 drawn into the page's picture control.
#pragma once

#include "host/classlib/CWnd.h"

class CBannerPicture : public CWnd {
public:
    // Takes over the page's picture control (1015).
    void Attach(CWnd& page);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
