// The installer's connection: present, absent, refused and slow devices on the fake clock,
// the bar's steps every 500 ms, the wait's cap, a cancel, and the storages a device offers.
#include <gtest/gtest.h>

#include <vector>

#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "setup/device/DeviceConnection.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceLink;
using host::rapi::DeviceLinkMode;

// The two lists grow together, one entry in each for every report, so ticks[i] is the fake clock's
// time at which percents[i] came.
struct Progress {
    std::vector<int> percents;
    std::vector<DWORD> ticks;
    int stopAfter = -1;  // reports before the callback says stop; -1 never
};

// The callback handed to ConnectDevice; context must point to a Progress. A zero result asks for a
// stop: with stopAfter 3 the first two reports give 1 < 3 and 2 < 3, and the third gives 3 < 3,
// which is zero. The report that stops the wait is recorded first, so it counts among the reports.
int Record(int percent, void* context)
{
    auto* progress = static_cast<Progress*>(context);
    progress->percents.push_back(percent);
    progress->ticks.push_back(host::sys::TickCount());
    return progress->stopAfter < 0 || static_cast<int>(progress->percents.size()) < progress->stopAfter;
}

class DeviceConnectionTest : public rapi_test::RapiTest {
protected:
    // Connects under the link; the fake clock's time the attempt took.
    bool Attempt(DeviceLink link, DWORD timeout, Progress* progress, DWORD* took)
    {
        host::rapi::SetDeviceLink(link);
        DWORD start = host::sys::TickCount();
        bool up = ConnectDevice(timeout, Record, progress);
        *took = host::sys::TickCount() - start;
        return up;
    }
};

TEST_F(DeviceConnectionTest, EachWayADeviceAnswers)
{
    struct Case {
        const char* what;
        DeviceLink link;
        DWORD timeout;
        int stopAfter;
        bool up;
        DWORD minTook, maxTook;
        std::size_t reports;
    };
    // The report counts follow from one step each 500 ms and none when the wait runs out: 10000 /
    // 500 - 1 = 19 and 30000 / 500 - 1 = 59. A device up after 1200 ms has had reports at 500 and
    // 1000, and the cancel comes with the third, at 1500.
    const Case cases[] = {
        {"present: up at once", {DeviceLinkMode::Present, 0}, 10000, -1, true, 0, 20, 0},
        {"refused: no wait at all", {DeviceLinkMode::Refused, 0}, 10000, -1, false, 0, 0, 0},
        {"absent: the whole 10 s, a step each half second", {DeviceLinkMode::Absent, 0}, 10000, -1, false, 10000,
         10020, 19},
        {"slow: up after 1.2 s", {DeviceLinkMode::Slow, 1200}, 10000, -1, true, 1200, 1220, 2},
        {"a 45 s time-out waits 30 s", {DeviceLinkMode::Absent, 0}, 45000, -1, false, 30000, 30020, 59},
        {"cancel: the third report stops it", {DeviceLinkMode::Absent, 0}, 10000, 3, false, 1500, 1520, 3},
    };
    for (const Case& c : cases) {
        Progress progress;
        progress.stopAfter = c.stopAfter;
        DWORD took = 0;
        EXPECT_EQ(Attempt(c.link, c.timeout, &progress, &took), c.up) << c.what;
        EXPECT_GE(took, c.minTook) << c.what;
        EXPECT_LE(took, c.maxTook) << c.what;
        EXPECT_EQ(progress.percents.size(), c.reports) << c.what;
        for (std::size_t i = 1; i < progress.ticks.size(); ++i)
            EXPECT_NEAR(static_cast<int>(progress.ticks[i] - progress.ticks[i - 1]), 500, 20) << c.what;
        // A connection that came up is closed so that the next case starts without one. After a
        // failed attempt a file call must fail as well, which it would not over a session left
        // open.
        if (c.up)
            DisconnectDevice();
        else
            EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), 0xFFFFFFFFu) << c.what << ": not left half open";
    }
}

TEST_F(DeviceConnectionTest, TheBarGrowsByFivePointsEachHalfSecond)
{
    Progress progress;
    DWORD took = 0;
    Attempt({DeviceLinkMode::Absent, 0}, 10000, &progress, &took);
    ASSERT_EQ(progress.percents.size(), 19u);
    for (std::size_t i = 0; i < progress.percents.size(); ++i)
        EXPECT_EQ(progress.percents[i], static_cast<int>(5 * (i + 1)));
}

TEST_F(DeviceConnectionTest, MainMemoryComesFirstThenEveryCard)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    ASSERT_TRUE(host::sys::AddStorageCard(u"CF Card"));
    // An ordinary folder at the root must not count as a storage. The cards were added in the
    // opposite order to the one expected below, so the list cannot simply follow their making.
    MakeFolder("Plain Folder");
    std::vector<std::u16string> storages;
    EXPECT_EQ(EnumDeviceStorages(&storages), 3);
    EXPECT_EQ(storages, (std::vector<std::u16string>{u"\\My Documents", u"\\CF Card", u"\\Storage Card"}));
    EXPECT_TRUE(DeviceDirectoryExists(u"\\My Documents"));
    EXPECT_FALSE(DeviceDirectoryExists(u"\\Nowhere"));
}

}  // namespace
