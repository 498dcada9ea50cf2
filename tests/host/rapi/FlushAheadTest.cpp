// The sync that runs ahead of a batch's last: when it starts, that only one runs at a time,
// and that a failed one is told once, by the next Finish.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <thread>
#include <vector>

#include "host/rapi/FlushAhead.h"

namespace {

using host::rapi::FlushAhead;

std::atomic<int> g_syncs{0};
std::atomic<int> g_lastFd{-1};
std::atomic<bool> g_release{true};  // false holds each sync until the test lets it go
std::atomic<int> g_failWith{0};

int FakeSync(int fd)
{
    g_lastFd = fd;
    while (!g_release)
        std::this_thread::yield();
    ++g_syncs;
    if (const int error = g_failWith.exchange(0); error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

class FlushAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_syncs = 0;
        g_lastFd = -1;
        g_release = true;
        g_failWith = 0;
    }

    // Notes `files` small files, starting a sync on descriptor 7 whenever one is due; how
    // many were due.
    int NoteSmallFiles(FlushAhead& ahead, std::size_t files)
    {
        int due = 0;
        for (std::size_t i = 0; i < files; ++i) {
            m_bytes += 100;
            if (ahead.Due(m_bytes)) {
                ++due;
                ahead.Start({7});
            }
        }
        return due;
    }

    std::uint64_t m_bytes = 0;
};

TEST_F(FlushAheadTest, StartsOnceEnoughFilesOrBytesHaveGathered)
{
    FlushAhead ahead(FakeSync);
    EXPECT_EQ(NoteSmallFiles(ahead, FlushAhead::kFiles - 1), 0);
    EXPECT_EQ(NoteSmallFiles(ahead, 1), 1);
    EXPECT_EQ(ahead.Finish(), 0);
    EXPECT_EQ(g_syncs, 1);
    EXPECT_EQ(g_lastFd, 7);

    // Counted from the first file after a Finish: a big file's bytes start one at the next.
    EXPECT_FALSE(ahead.Due(1000));
    EXPECT_TRUE(ahead.Due(1000 + FlushAhead::kBytes));
    ahead.Start({8});
    EXPECT_EQ(ahead.Finish(), 0);
    EXPECT_EQ(g_lastFd, 8);

    // A byte count that starts again (the connection's faults set anew) is no big file.
    EXPECT_FALSE(ahead.Due(10));
    EXPECT_FALSE(ahead.Due(20));
}

TEST_F(FlushAheadTest, OnlyOneRunsAtATimeAndTheFilesNotedMeanwhileStartTheNext)
{
    FlushAhead ahead(FakeSync);
    g_release = false;
    EXPECT_EQ(NoteSmallFiles(ahead, FlushAhead::kFiles), 1);
    // While it runs, more files start nothing, however many.
    EXPECT_EQ(NoteSmallFiles(ahead, 3 * FlushAhead::kFiles), 0);
    g_release = true;
    // The files noted while it ran are well past the count: the next is due as soon as it
    // has ended, without as many files again.
    std::size_t notes = 1;
    for (m_bytes += 100; !ahead.Due(m_bytes); m_bytes += 100, ++notes)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(notes, FlushAhead::kFiles);
    ahead.Start({7});
    EXPECT_EQ(ahead.Finish(), 0);
    EXPECT_EQ(g_syncs, 2);
}

TEST_F(FlushAheadTest, AFailedSyncIsToldByTheNextFinishOnly)
{
    FlushAhead ahead(FakeSync);
    g_failWith = EIO;
    EXPECT_EQ(NoteSmallFiles(ahead, FlushAhead::kFiles), 1);
    EXPECT_EQ(ahead.Finish(), EIO);
    EXPECT_EQ(ahead.Finish(), 0);
}

TEST_F(FlushAheadTest, FinishWaitsForTheSyncThatRuns)
{
    FlushAhead ahead(FakeSync);
    g_release = false;
    EXPECT_EQ(NoteSmallFiles(ahead, FlushAhead::kFiles), 1);
    std::thread letGo([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_release = true;
    });
    EXPECT_EQ(ahead.Finish(), 0);
    EXPECT_EQ(g_syncs, 1);
    letGo.join();
}

}  // namespace
