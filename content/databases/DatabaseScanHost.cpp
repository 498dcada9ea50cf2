// The scan's link to the reader application.
#include "content/databases/DatabaseScanHost.h"

CDatabaseScanHost* g_pDatabaseScanHost = nullptr;
