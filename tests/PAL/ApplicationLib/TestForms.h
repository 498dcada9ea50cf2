// Ids of the test application's dialog resources.
#define IDD_MAIN_FORM 1000
#define IDD_SECOND_FORM 2000
#define IDD_THIRD_FORM 3000
#define IDD_MODAL_FORM 4000
#define IDD_MISSING_FORM 4999
#define IDC_GO_BUTTON 1001
#define IDC_GADGET_STATIC 1002
#define IDC_CHECK 1003
#define IDC_TITLE 9040
