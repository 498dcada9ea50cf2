// The application's answers to the cache and the sources, while it runs.
#include "content/sources/SourceHost.h"

CSourceHost* g_pSourceHost = nullptr;
