// The connection: present, absent, refused and slow devices on the fake clock, the end of
// a connection, the factory layout a connection finds, and the link's text form.
#include <gtest/gtest.h>

#include "host/sys/Clock.h"
#include "host/sys/Events.h"
#include "host/sys/WinReg.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceLink;
using host::rapi::DeviceLinkMode;

class RapiConnectionTest : public rapi_test::RapiTest {};

// The result is preset to E_FAIL, so S_OK must have been written by the start. The wait has no
// timeout and the clock is not moved, so the device is up by the time the call returns.
TEST_F(RapiConnectionTest, APresentDeviceIsUpAtOnce) {
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    EXPECT_EQ(init.hrRapiInit, S_OK);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
}

// Starting succeeds even with no device there; only the event that never signals tells the caller.
// The minute that passes is on the fake clock and costs no real time.
TEST_F(RapiConnectionTest, AnAbsentDeviceNeverSignalsAndRefusesEveryCall) {
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    host::rapi::SetDeviceLink({DeviceLinkMode::Absent, 0});
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    host::sys::AdvanceFakeClock(60000);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_TIMEOUT);
    EXPECT_EQ(init.hrRapiInit, E_FAIL);  // the caller's preset stays
    EXPECT_EQ(CeGetFileAttributes(u"\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CeGetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    HKEY key;
    // Registry calls return their error directly, while the file calls above leave theirs to
    // CeGetLastError.
    EXPECT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Explorer", 0, 0, &key), LONG(ERROR_DEVICE_NOT_CONNECTED));
    // The factory folders come with a connection, so a device that was never reached has none.
    EXPECT_FALSE(MachineExists("My Documents"));
}

TEST_F(RapiConnectionTest, ARefusingDeviceFailsTheStartAtOnce) {
    host::rapi::SetDeviceLink({DeviceLinkMode::Refused, 0});
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    EXPECT_TRUE(FAILED(CeRapiInitEx(&init)));
    EXPECT_EQ(CeRapiUninit(), E_FAIL);  // nothing was started
}

// Unlike a refusal, the start itself succeeds and the event signals; the failure is found only in
// hrRapiInit. So a signalled event alone does not mean a connection, and such a start still has to
// be ended with CeRapiUninit.
TEST_F(RapiConnectionTest, AnUnusableDeviceSignalsAFailedStart) {
    host::rapi::SetDeviceLink({DeviceLinkMode::Unusable, 0});
    // Preset to success this time, so that the failure has to be written.
    RAPIINIT init{sizeof(RAPIINIT), nullptr, S_OK};
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);
    EXPECT_EQ(init.hrRapiInit, E_FAIL);
    EXPECT_EQ(CeGetFileAttributes(u"\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CeRapiUninit(), S_OK);
}

TEST_F(RapiConnectionTest, ASlowDeviceComesUpAfterItsDelay) {
    host::rapi::SetDeviceLink({DeviceLinkMode::Slow, 3000});
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    // One millisecond short of the delay; the single step further down brings it to exactly 3000,
    // which already counts as up.
    host::sys::AdvanceFakeClock(2999);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_TIMEOUT);
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), INVALID_FILE_ATTRIBUTES);
    host::sys::AdvanceFakeClock(1);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);
    // An event that reset itself would have been used up by the first wait.
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);  // it stays signalled
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
    // Up, it stays up however long the connection lasts, past half the tick count's range.
    host::sys::AdvanceFakeClock(0x80000000u);
    // 0x80000000 ms is about 24.8 days. Taken as a signed 32-bit difference it is negative, so a
    // comparison made that way would find the device not yet up again.
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(RapiConnectionTest, CallsFailOnceTheConnectionEnds) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(CeRapiUninit(), S_OK);
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CeGetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // Ends must match starts: the one start was already ended above, so another end fails.
    EXPECT_EQ(CeRapiUninit(), E_FAIL);
    ASSERT_TRUE(Connect());  // and a new start connects again
    EXPECT_NE(CeGetFileAttributes(u"\\My Documents"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RapiConnectionTest, ADeviceHasItsFactoryFoldersAndFontsValue) {
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(MachineExists("My Documents"));
    EXPECT_TRUE(MachineExists("Windows"));
    HKEY key;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, KEY_READ, &key), ERROR_SUCCESS);
    char16_t fonts[260] = {};
    DWORD type = 0;
    // In bytes: the buffer's size going in, the stored value's size coming out. That is why it is
    // set again before the second query.
    DWORD size = sizeof fonts;
    ASSERT_EQ(CeRegQueryValueEx(key, u"Fonts", nullptr, &type, reinterpret_cast<BYTE*>(fonts), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::u16string(fonts), u"\\Windows");
    EXPECT_FALSE(MachineExists(".registry.reg")) << "the factory's value needs no write, and so no wait for the disk";
    // It reaches the file with the device's first change of its own.
    HKEY own;
    // Any change will do: creating an unrelated key writes the registry file, and the factory
    // value goes into it as well.
    ASSERT_EQ(CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\ZEL", 0, nullptr, 0, 0, nullptr, &own, nullptr),
              ERROR_SUCCESS);
    CeRegCloseKey(own);
    EXPECT_NE(ReadMachineFile(".registry.reg").find("Shell Folders"), std::string::npos);
    // A value the device already has is kept.
    const char16_t other[] = u"\\Storage Card\\Fonts";
    // sizeof counts bytes and takes in the terminating zero, as a REG_SZ value needs.
    ASSERT_EQ(CeRegSetValueEx(key, u"Fonts", 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other),
              ERROR_SUCCESS);
    CeRegCloseKey(key);
    CeRapiUninit();
    // A new connection goes through the factory layout again, which may fill in only what is
    // missing and must not put \Windows back.
    ASSERT_TRUE(Connect());
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, KEY_READ, &key), ERROR_SUCCESS);
    size = sizeof fonts;
    ASSERT_EQ(CeRegQueryValueEx(key, u"Fonts", nullptr, &type, reinterpret_cast<BYTE*>(fonts), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(fonts), other);
    CeRegCloseKey(key);
}

TEST(DeviceLinkTextTest, NamesEachMode) {
    struct Case {
        const char* text;
        bool ok;
        DeviceLinkMode mode;
        DWORD delay;
    };
    // Names must match exactly, case included, and "slow:" needs a number with nothing after it.
    // The mode and delay in the failing rows are not compared.
    const Case cases[] = {
        {"present", true, DeviceLinkMode::Present, 0}, {"absent", true, DeviceLinkMode::Absent, 0},
        {"refused", true, DeviceLinkMode::Refused, 0}, {"slow:2500", true, DeviceLinkMode::Slow, 2500},
        {"unusable", true, DeviceLinkMode::Unusable, 0},
        {"slow:", false, {}, 0},                        {"slow:12x", false, {}, 0},
        {"Present", false, {}, 0},                      {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        // Filled with a mode and a delay of its own, so a successful parse has to write both:
        // "present" must turn the 7 into 0.
        DeviceLink link{DeviceLinkMode::Absent, 7};
        EXPECT_EQ(host::rapi::ParseDeviceLink(c.text, &link), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(link.mode, c.mode) << c.text;
        EXPECT_EQ(link.delayMs, c.delay) << c.text;
    }
}

}  // namespace
