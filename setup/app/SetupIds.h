// The installer's resource ids, control ids, private messages and page titles.
#pragma once

#include "host/win/WinConstants.h"

// Page dialogs, in wizard order.
constexpr UINT IDD_WELCOME = 102;
constexpr UINT IDD_CONNECT = 103;
constexpr UINT IDD_SCAN = 137;
constexpr UINT IDD_SELECT = 104;
constexpr UINT IDD_STORAGE = 105;
constexpr UINT IDD_COPY = 106;
constexpr UINT IDD_FINISH = 107;

constexpr UINT IDI_SETUP = 128;
constexpr UINT IDB_BANNER = 129;
constexpr UINT IDS_NOTHING_FOUND = 102;
constexpr UINT IDR_DEFAULT_DESCRIPTION = 101;  // type HTML
constexpr UINT IDR_READER_PREFERENCES = 1000;  // type PREF
constexpr UINT IDR_SIBLING_PREFERENCES = 1001;

// Controls.
constexpr int IDC_APPS_LIST = 1000;
constexpr int IDC_DATABASES_LIST = 1001;
constexpr int IDC_CONNECT_BAR = 1001;
constexpr int IDC_CONNECT_BUTTON = 1002;
constexpr int IDC_WEBSITE = 1003;
constexpr int IDC_CONNECT_STATUS = 1004;
constexpr int IDC_STORAGE_COMBO = 1005;
constexpr int IDC_COPY_FILE = 1006;
constexpr int IDC_COPY_CURRENT_BAR = 1007;
constexpr int IDC_COPY_ALL_BAR = 1008;
constexpr int IDC_STOP_BUTTON = 1009;  // Cancel / Rescan on the scan and copy pages
constexpr int IDC_MAIL_LINK = 1010;
constexpr int IDC_PRODUCT_TEXT = 1013;
constexpr int IDC_DESCRIPTION = 1014;
constexpr int IDC_APPS_TEXT = 1016;
constexpr int IDC_DATABASES_TEXT = 1017;
constexpr int IDC_SCAN_FILE = 1018;
constexpr int IDC_SCAN_CURRENT_BAR = 1019;
constexpr int IDC_SCAN_ALL_BAR = 1020;

// The pages' own work messages, each posted from the page's activation.
constexpr UINT WM_AUTO_CONNECT = WM_USER + 100;
constexpr UINT WM_CONNECT_PRESS_NEXT = WM_USER + 101;
constexpr UINT WM_POST_INSTALL = WM_USER + 102;
constexpr UINT WM_COPY_FILES = WM_USER + 103;
constexpr UINT WM_NOTHING_FOUND = WM_USER + 104;
constexpr UINT WM_SCAN_FILES = WM_USER + 105;
constexpr UINT WM_NO_STORAGE = WM_USER + 106;  // the storage page says why it has none
constexpr UINT WM_HIDE_UNSEEN = WM_USER + 107;  // an unattended run nobody watches draws nothing

#define SETUP_TITLE u"Orvane PPC software setup"
inline constexpr const char16_t* kTitleWelcome = SETUP_TITLE;
inline constexpr const char16_t* kTitleConnect = SETUP_TITLE u": connect";
inline constexpr const char16_t* kTitleScan = SETUP_TITLE u": scan files";
inline constexpr const char16_t* kTitleSelect = SETUP_TITLE u": select files";
inline constexpr const char16_t* kTitleStorage = SETUP_TITLE u": select storage";
inline constexpr const char16_t* kTitleCopy = SETUP_TITLE u": install files";
inline constexpr const char16_t* kTitleFinish = SETUP_TITLE u": installation completed";
#undef SETUP_TITLE

// The product's addresses.
inline constexpr const char16_t* kWebSite = u"https://www.orvane.example/";
inline constexpr const char16_t* kSupportMail = u"support@orvane.example";
