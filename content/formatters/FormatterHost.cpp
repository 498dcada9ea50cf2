// The application's answers to the formatters, reached through one pointer.
#include "content/formatters/FormatterHost.h"

CFormatterHost* g_pFormatterHost = nullptr;
