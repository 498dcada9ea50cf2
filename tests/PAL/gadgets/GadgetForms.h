// Ids of the gadget tests' dialog resources.
#define IDD_SCROLL_FORM 5000
#define IDC_SCROLL_BAR 5001
#define IDC_OTHER_BAR 5002
