/*
 * Checks how display options are taken from the command line and an environment default, and which
 * back end is installed as a result. The table test calls ReadDisplayOptions alone and looks at
 * both the values and the words left in argv. The SetUp tests go further and look at the current
 * back end and the screen size, which belong to the whole process, as do the environment variables
 * they change. The last test runs SetUp in child processes, because a bad script ends the program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/display/DisplayOptions.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"

using host::display::BackendChoice;
using host::display::DisplayOptions;

namespace {

// A writable argv over copies of the given words, null-terminated as main receives it.
struct CommandLine {
    // The pointers lead into the strings of `storage`, so they are collected only after the words
    // have been moved in, and `storage` must not change afterwards. A copied CommandLine would
    // still point into the first one's strings.
    explicit CommandLine(std::vector<std::string> words) : storage(std::move(words))
    {
        for (std::string& word : storage)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        // The closing null is not counted, just as in main.
        argc = int(storage.size());
    }
    // Built from `pointers` and `argc`, not from `storage`, so it shows what the reader left in
    // place; `storage` keeps the removed words.
    std::vector<std::string> Remaining() const { return {pointers.begin(), pointers.begin() + argc}; }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
    int argc = 0;
};

}  // namespace

TEST(DisplayOptions, OptionsAreReadAndRemoved)
{
    struct Case {
        std::vector<std::string> words;
        // Null stands for a variable that is not set.
        const char* environment;
        BackendChoice backend;
        int width, height, scale;
        bool valid;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {{"bible"}, nullptr, BackendChoice::Auto, 240, 320, 2, true, {"bible"}},
        {{"bible", "--display=sdl", "-mode", "--scale=3"}, nullptr, BackendChoice::Sdl, 240, 320, 3, true,
         {"bible", "-mode"}},
        {{"setup", "--screen=480x640", "x", "--display=headless"}, nullptr, BackendChoice::Headless, 480, 640, 2,
         true, {"setup", "x"}},
        // The environment gives the default; the command line wins over it.
        {{"bible"}, "headless", BackendChoice::Headless, 240, 320, 2, true, {"bible"}},
        {{"bible", "--display=auto"}, "sdl", BackendChoice::Auto, 240, 320, 2, true, {"bible"}},
        // Malformed values keep the default and mark the options invalid, but are still removed.
        {{"bible", "--display=x11"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--screen=240"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--screen=240x320x2"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--screen=0x320"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--screen=99999x320"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--scale=0"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible", "--scale=2x"}, nullptr, BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        {{"bible"}, "fancy", BackendChoice::Auto, 240, 320, 2, false, {"bible"}},
        // Look-alikes are not display options and stay for the program.
        {{"bible", "--displayed=sdl", "--scale", "3"}, nullptr, BackendChoice::Auto, 240, 320, 2, true,
         {"bible", "--displayed=sdl", "--scale", "3"}},
    };
    for (const Case& c : cases) {
        // Made new for each case, since reading the options alters both argc and the pointer
        // array.
        CommandLine line(c.words);
        SCOPED_TRACE(testing::PrintToString(c.words));
        const DisplayOptions options = host::display::ReadDisplayOptions(line.argc, line.pointers.data(), c.environment);
        EXPECT_EQ(options.backend, c.backend);
        EXPECT_EQ(options.screenWidth, c.width);
        EXPECT_EQ(options.screenHeight, c.height);
        EXPECT_EQ(options.scale, c.scale);
        EXPECT_EQ(options.valid, c.valid);
        EXPECT_EQ(line.Remaining(), c.remaining);
        // Removing words must move the null along with them: from four words with two options
        // taken out, argc becomes 2 and pointers[2] must be null.
        EXPECT_EQ(line.pointers[std::size_t(line.argc)], nullptr);
    }
}

TEST(DisplayOptions, HeadlessSetUpSizesTheScreen)
{
    CommandLine line({"bible", "--display=headless", "--screen=320x240", "file"});
    EXPECT_TRUE(host::display::SetUp(line.argc, line.pointers.data()));
    EXPECT_EQ(host::gdi::Screen().width, 320);
    EXPECT_EQ(host::gdi::Screen().height, 240);
    // SetUp returns only success or failure, so the type of the installed back end is what tells
    // which one was chosen.
    EXPECT_NE(dynamic_cast<host::display::HeadlessBackend*>(&host::display::Current()), nullptr);
    EXPECT_EQ(line.Remaining(), (std::vector<std::string>{"bible", "file"}));
}

TEST(DisplayOptions, AutoWithoutDesktopIsHeadless)
{
    // Cleared so that the session the tests run in cannot decide the result. The change holds for
    // the whole process and outlasts this test.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("BIBLE_DISPLAY");
    CommandLine line({"bible"});
    EXPECT_TRUE(host::display::SetUp(line.argc, line.pointers.data()));
    EXPECT_NE(dynamic_cast<host::display::HeadlessBackend*>(&host::display::Current()), nullptr);
    EXPECT_EQ(host::gdi::Screen().width, 240);
}

TEST(DisplayOptions, SdlAskedForWithoutDisplayFallsBackAndSaysSo)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Ties SDL to its X11 driver, which cannot start without DISPLAY. Left to choose, SDL might
    // find another driver and succeed.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    CommandLine line({"bible", "--display=sdl"});
    // False reports that the wish was not met, yet a usable headless back end must be in place all
    // the same.
    EXPECT_FALSE(host::display::SetUp(line.argc, line.pointers.data()));
    EXPECT_NE(dynamic_cast<host::display::HeadlessBackend*>(&host::display::Current()), nullptr);
}

TEST(DisplayOptions, TheScriptOptionNamesAFile)
{
    CommandLine line({"bible", "--script=steps.txt", "file"});
    DisplayOptions options = host::display::ReadDisplayOptions(line.argc, line.pointers.data(), nullptr);
    EXPECT_EQ(options.scriptPath, "steps.txt");
    EXPECT_TRUE(options.valid);
    EXPECT_EQ(line.Remaining(), (std::vector<std::string>{"bible", "file"}));

    // An option without a file name is invalid but is still taken out of argv.
    CommandLine empty({"bible", "--script="});
    options = host::display::ReadDisplayOptions(empty.argc, empty.pointers.data(), nullptr);
    EXPECT_FALSE(options.valid);
    EXPECT_EQ(empty.Remaining(), (std::vector<std::string>{"bible"}));
}

TEST(DisplayOptionsDeathTest, AScriptWithABadLineEndsTheProgramBeforeItRuns)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // statement under test, so the lines that write the script run again there, with the same
    // path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = testing::TempDir() + "display_options_bad.script";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("tap 1 2\n\nkey NOKEY\n", file);
    // Closing writes the text out to the file before SetUp opens it by name.
    std::fclose(file);
    const std::string option = "--script=" + path;
    // The statement runs in the child, which must exit with status 2 and match the pattern on its
    // error output. The `.*` stands for the temporary directory, which differs between machines.
    EXPECT_EXIT(
        {
            CommandLine line({"bible", "--display=headless", option});
            host::display::SetUp(line.argc, line.pointers.data());
        },
        testing::ExitedWithCode(2), "bible: .*display_options_bad.script line 3: unknown key 'NOKEY'");
    CommandLine missing({"bible", "--display=headless", "--script=/nonexistent/run.script"});
    EXPECT_EXIT(host::display::SetUp(missing.argc, missing.pointers.data()), testing::ExitedWithCode(2),
                "bible: /nonexistent/run.script cannot be read");
    // Done in the parent after the children have ended, so none of them loses the script while
    // reading it.
    std::remove(path.c_str());
}
