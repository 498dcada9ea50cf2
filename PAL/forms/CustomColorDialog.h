// The custom colour dialog (8100): red, green and blue sliders over 0..255 and a preview of
// the colour they mix.
#pragma once

#include "host/classlib/CDialog.h"

constexpr UINT kCustomColorDialogID = 8100;
constexpr UINT kRedSliderID = 8101;
constexpr UINT kGreenSliderID = 8102;
constexpr UINT kBlueSliderID = 8103;
constexpr UINT kRedLabelID = 8104;
constexpr UINT kGreenLabelID = 8105;
constexpr UINT kBlueLabelID = 8106;
// Sent to the dialog itself: the preview shows the colour anew.
constexpr UINT kPreviewChangedMessage = 3024;

class CCustomColorDialog : public CDialog {
public:
    explicit CCustomColorDialog(CWnd* parent);

    void SetColor(COLORREF color) { m_color = color & 0x00FFFFFF; }
    COLORREF GetColor() const { return m_color; }
    const RECT& PreviewRect() const { return m_preview; }

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnSliderScroll(HWND slider, WORD code, WORD trackPosition);
    void LayOut();

    COLORREF m_color = 0;
    RECT m_preview{0, 0, 0, 0};  // empty until the first layout
};
