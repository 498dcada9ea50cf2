// Ids of the popup tests' dialog resource.
#define IDD_POPUP_FORM 5200
#define IDC_POPUP_BAR 5201
#define IDC_OTHER_POPUP_BAR 5202
#define IDC_POPUP_TEXT 5203
