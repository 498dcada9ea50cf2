// The application's answers to the user databases, reached through one pointer.
#include "content/userdata/UserDataHost.h"

CUserDataHost* g_pUserDataHost = nullptr;
