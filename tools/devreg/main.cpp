// devreg: sets a text value in a device folder's registry, as a program on the device would,
// so that scripts can prepare a device (the run command registers the sibling products).
//   devreg --root=DIR 'HKEY_LOCAL_MACHINE\Software\Key' NAME TEXT
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/sys/DeviceFolder.h"
#include "host/sys/WinReg.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: devreg --root=DIR 'HKEY_LOCAL_MACHINE\\Software\\Key' NAME TEXT\n");
    return 2;
}

bool RootKey(std::string_view name, HKEY* out)
{
    if (name == "HKEY_LOCAL_MACHINE")
        *out = HKEY_LOCAL_MACHINE;
    else if (name == "HKEY_CURRENT_USER")
        *out = HKEY_CURRENT_USER;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strncmp(argv[1], "--root=", 7) != 0 || argv[1][7] == '\0')
        return Usage();
    host::sys::SetDeviceRoot(argv[1] + 7);
    const std::string_view path = argv[2];
    const std::size_t slash = path.find('\\');
    HKEY root;
    if (slash == std::string_view::npos || slash + 1 == path.size() || !RootKey(path.substr(0, slash), &root))
        return Usage();

    const std::u16string subKey = host::sys::FromUtf8(path.substr(slash + 1));
    const std::u16string name = host::sys::FromUtf8(argv[3]);
    const std::u16string text = host::sys::FromUtf8(argv[4]);
    HKEY key;
    LONG status = RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "devreg: %s\\%s cannot be written (error %ld)\n", argv[2], argv[3], long(status));
        return 1;
    }
    return 0;
}
