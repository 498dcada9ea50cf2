// The in-process clipboard with its ownership rules, and sounds recorded for tests.
#include <gtest/gtest.h>

#include <cstring>

#include "host/sys/Clipboard.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/LocalMemory.h"
#include "host/sys/Sound.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

// Checks who owns a memory block handed to the in-process clipboard, and that requests to play
// sounds are recorded. Text is built in a block that belongs to the caller until SetClipboardData
// returns it; from then on the clipboard frees it. The clipboard test takes blocks through a
// closed, an open, a replaced and an emptied clipboard, in that order, and the sound test works
// with files under the device root of its base fixture.
HLOCAL TextBlock(const char16_t* text) {
    // The terminator is counted too, so u"second" takes (6 + 1) * 2 = 14 bytes and a reader finds
    // the end of the text.
    std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HLOCAL block = LocalAlloc(LHND, bytes);
    std::memcpy(LocalLock(block), text, bytes);
    LocalUnlock(block);
    return block;
}

TEST(StorageClipboardTest, TextPassesThroughAndTheClipboardOwnsIt) {
    HLOCAL zeroed = LocalAlloc(LPTR, 16);
    ASSERT_TRUE(zeroed);
    EXPECT_EQ(LocalSize(zeroed), 16u);
    const BYTE* bytes = static_cast<const BYTE*>(LocalLock(zeroed));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0);
    EXPECT_FALSE(LocalFree(zeroed));

    // Nothing works on a closed clipboard; the caller keeps its block then.
    HLOCAL text = TextBlock(u"In the beginning");
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, text));
    EXPECT_FALSE(LocalFree(text));

    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_FALSE(OpenClipboard(HWND()));
    ASSERT_TRUE(EmptyClipboard());
    text = TextBlock(u"In the beginning");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(HWND()));
    HANDLE got = GetClipboardData(CF_UNICODETEXT);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(LocalLock(got))), u"In the beginning");
    // Replacing the data frees the clipboard's old block.
    HLOCAL second = TextBlock(u"second");
    SetClipboardData(CF_UNICODETEXT, second);
    // A size of 0 shows that the handle no longer names a block. The test must not free text
    // itself here, since the clipboard already has.
    EXPECT_EQ(LocalSize(text), 0u);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(LocalSize(second), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
    EXPECT_FALSE(CloseClipboard());
}

class StorageSoundTest : public storage_test::DeviceRootTest {};

TEST_F(StorageSoundTest, PlayedFilesAreRecorded) {
    ::setenv("BIBLE_SOUND", "off", 1);
    host::sys::testing::ClearPlayedSounds();
    MakeFile("Windows/sndZELError.wav", "RIFF");
    EXPECT_TRUE(PlaySoundW(u"\\Windows\\sndZELError.wav", HMODULE(), SND_FILENAME | SND_SYNC));
    EXPECT_FALSE(PlaySoundW(u"\\Windows\\missing.wav", HMODULE(), SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySoundW(u"\\..\\x.wav", HMODULE(), SND_FILENAME));
    // A bare name is looked for in the system folder, as the handheld does.
    EXPECT_TRUE(PlaySoundW(u"sndZELError.wav", HMODULE(), SND_FILENAME));
    EXPECT_FALSE(PlaySoundW(u"missing.wav", HMODULE(), SND_FILENAME));
    const auto& played = host::sys::testing::PlayedSounds();
    // One record for each of the five calls above, the three that returned FALSE included: the
    // list tells what was asked for, not what was found.
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0], u"\\Windows\\sndZELError.wav");
}

}  // namespace
