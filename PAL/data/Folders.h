// Folder calls of the layer over device paths: whether a folder exists, and creating one
// together with its missing parents.
#pragma once

#include "host/win/WinTypes.h"

bool DirExists(LPCWSTR path);
// True when the folder exists afterwards. A path ending in '\' names its parent's folder.
bool CreateDirectoryPath(LPCWSTR path);
