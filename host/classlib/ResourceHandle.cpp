// The class library's resource lookup over the program's resource tables.
#include "host/classlib/ResourceHandle.h"

#include "host/res/Resources.h"

HINSTANCE AfxGetResourceHandle() { return kProgramInstance; }

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type)
{
    return FindResourceW(kProgramInstance, name, type) ? kProgramInstance : HINSTANCE();
}
