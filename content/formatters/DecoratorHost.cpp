// The application's answers to the word decorators, reached through one pointer.
#include "content/formatters/DecoratorHost.h"

CDecoratorHost* g_pDecoratorHost = nullptr;
