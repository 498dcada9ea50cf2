// A fresh device root with the connection's link, faults and clock reset around each test,
// and a helper that connects as the installer does.
#pragma once

#include <string>

#include "host/rapi/DeviceLink.h"
#include "host/rapi/Rapi.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace rapi_test {

class RapiTest : public storage_test::DeviceRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // CeRapiInitEx under the given link; true when the start event was signalled.
    bool Connect(host::rapi::DeviceLink link = {});
    // Writes a whole device file through the connection.
    bool WriteDeviceFile(const char16_t* path, const std::string& content);
};

}  // namespace rapi_test
