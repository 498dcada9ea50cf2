// The application's article services while it runs.
#include "content/formatters/ArticleHost.h"

CArticleHost* g_pArticleHost = nullptr;
