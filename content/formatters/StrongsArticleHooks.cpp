// The Strong's article hooks, once registered.
#include "content/formatters/StrongsArticleHooks.h"

const StrongsArticleHooks* g_pStrongsArticleHooks = nullptr;
