// The remote API tests' fixture.
#include "tests/host/rapi/RapiTestSupport.h"

#include "host/sys/Clock.h"
#include "host/sys/Events.h"

namespace rapi_test {

// Gives the remote API tests a known start and end: faults and link return to their defaults both
// before and after a test, the connection closes before the device root is torn down, and Connect
// and WriteDeviceFile turn several calls into one yes or no.
void RapiTest::SetUp() {
    DeviceRootTest::SetUp();
    host::sys::UseFakeClock(1000);
    host::rapi::SetDeviceFaults({});
    host::rapi::SetDeviceLink({});
}

void RapiTest::TearDown() {
    CeRapiUninit();
    host::rapi::SetDeviceFaults({});
    host::rapi::SetDeviceLink({});
    host::sys::UseRealClock();
    DeviceRootTest::TearDown();
}

bool RapiTest::Connect(host::rapi::DeviceLink link) {
    host::rapi::SetDeviceLink(link);
    // The result starts as E_FAIL, so an init that does not fill it in counts as failed.
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    if (FAILED(CeRapiInitEx(&init))) return false;
    // A wait of 0 just polls: the event must already be signalled.
    return SUCCEEDED(init.hrRapiInit) && WaitForSingleObject(init.heRapiInit, 0) == WAIT_OBJECT_0;
}

bool RapiTest::WriteDeviceFile(const char16_t* path, const std::string& content) {
    HANDLE file = CeCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = CeWriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
              written == content.size();
    // The close stands first so that it runs after a failed write too.
    return CeCloseHandle(file) && ok;
}

}  // namespace rapi_test
