/*
 * Writes surfaces and the shared screen to PNG files and reads them back, checking pixels, sizes
 * and what a failure leaves behind. Each test works in a folder of its own, made in SetUp and
 * removed with its contents in TearDown. Writing goes through a partial file named with ".new",
 * which the tests look for and also block on purpose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/display/Snapshot.h"
#include "tests/TestPictures.h"

using host::gdi::Surface;

namespace {

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name goes into the folder's name, so tests in this fixture don't meet
        // each other's files.
        m_folder = TestPicturePath(std::string("snapshot-") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

}  // namespace

TEST_F(SnapshotTest, SurfaceRoundTripKeepsEveryPixel)
{
    Surface surface(7, 5);
    // The largest values are 216, 240 and 216, so each channel fits its byte and none spills into
    // the next.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            surface.At(x, y) = std::uint32_t(x * 36) << 16 | std::uint32_t(y * 60) << 8 | std::uint32_t(x * y * 9);
    surface.At(0, 0) = 0xFFFFFF;
    surface.At(6, 4) = 0x000000;
    const std::string path = PathOf("round.png");
    ASSERT_TRUE(host::display::WriteSurfacePng(surface, path.c_str()));
    Surface back;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, surface.pixels);
    // A finished write leaves no partial file.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(SnapshotTest, ScreenSnapshotHasTheScreenSize)
{
    host::gdi::ResizeScreen(24, 32);
    host::gdi::Screen().At(3, 4) = 0x123456;
    const std::string path = PathOf("screen.png");
    ASSERT_TRUE(host::display::WriteScreenPng(path.c_str()));
    Surface back;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &back));
    EXPECT_EQ(back.width, 24);
    EXPECT_EQ(back.height, 32);
    EXPECT_EQ(back.At(3, 4), 0x123456u);
    // Pixels that weren't painted after the resize come out white.
    EXPECT_EQ(back.At(0, 0), 0xFFFFFFu);
}

TEST_F(SnapshotTest, FailedWriteKeepsTheOldFile)
{
    const std::string path = PathOf("kept.png");
    ASSERT_TRUE(host::display::WriteSurfacePng(Surface(2, 2, 0xABCDEF), path.c_str()));
    // An empty surface is refused, and the good file must survive that too.
    EXPECT_FALSE(host::display::WriteSurfacePng(Surface(), path.c_str()));
    // A folder in the way of the partial file makes the write itself fail.
    std::filesystem::create_directory(path + ".new");
    EXPECT_FALSE(host::display::WriteSurfacePng(Surface(3, 3, 0), path.c_str()));
    Surface back;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &back));
    // The four pixels are the first 2 by 2 picture, so neither failed write reached the file.
    EXPECT_EQ(back.pixels, host::gdi::PixelVector(4, 0xABCDEF));
}

TEST_F(SnapshotTest, ReadingMissingOrBrokenFilesFails)
{
    Surface untouched(1, 1, 0x111111);
    EXPECT_FALSE(host::display::ReadPng(PathOf("missing.png").c_str(), &untouched));
    const std::string broken = PathOf("broken.png");
    // The eight signature bytes are right, so reading has to fail on what follows them.
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\n-not-really";
    EXPECT_FALSE(host::display::ReadPng(broken.c_str(), &untouched));
    // A failed read leaves the caller's surface as it was.
    EXPECT_EQ(untouched.pixels, host::gdi::PixelVector{0x111111});
}
