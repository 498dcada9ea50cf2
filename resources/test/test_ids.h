// Ids shared by the test resource script and the tests that read its resources.
#pragma once

#define IDD_PIXELS 100
#define IDD_UNITS 101
#define IDC_LABEL 1005
#define IDC_NAME 1010
#define IDC_PICTURE 1011
#define IDC_SLIDER 1012
#define IDM_MAIN 9000
#define IDM_OPEN 9001
#define IDM_SAVE 9002
#define IDM_WRAP 9003
#define IDS_FIRST 32773
#define IDS_EMPTY_NEIGHBOUR 32774
#define IDS_POPUP 32813
#define IDB_PATTERN 8000
