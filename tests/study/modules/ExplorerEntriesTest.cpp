// Explorer lists are module data: each is read only within its block, whatever its bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "study/modules/ExplorerEntries.h"

namespace {

// The block is exactly as long as the string, zeros included, so a cut case ends right at the
// block's end. The caller frees it.
void* Block(const std::string& bytes)
{
    void* block = MemBlockNew(static_cast<u32>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

TEST(ExplorerEntries, ReadWithinTheBlock)
{
    using namespace std::string_literals;
    // An entry is four address bytes, then a title with its NUL: Aaron takes 10 bytes and the next
    // entry starts at byte 10. The literals are split because a hex escape would otherwise swallow
    // the A of Aaron as another digit, and the s suffix keeps the zeros inside.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> titles;
    } cases[] = {
        {"ended by the zero address", "\x00\x07\x00\x00" "Aaron\0" "\x00\x08\x00\x10" "Abel\0" "\0\0\0\0"s, {"Aaron", "Abel"}},
        {"no end mark: the block's end ends it", "\x00\x07\x00\x00" "Aaron\0" "\x00\x08\x00\x10" "Abel\0"s, {"Aaron", "Abel"}},
        {"a title without its NUL is not read", "\x00\x07\x00\x00" "Aaron\0" "\x00\x08\x00\x10" "Ab"s, {"Aaron"}},
        {"an address cut by the end", "\x00\x07\x00\x00" "Aaron\0" "\x00\x08"s, {"Aaron"}},
        {"an address half zero is an address", "\x00\x00\x00\x04" "Cain\0" "\0\0\0\0"s, {"Cain"}},
        {"only the end mark", "\0\0\0\0"s, {}},
        {"empty", ""s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* block = Block(c.bytes);
        // Preset so that a reader leaving the count unset for an empty list fails.
        u16 count = 99;
        ExplorerEntry* entries = ReadExplorerEntries(block, &count);
        ASSERT_EQ(count, c.titles.size());
        // No entries means null, not an array of length zero.
        EXPECT_EQ(entries == nullptr, c.titles.empty());
        for (u16 i = 0; i < count; ++i)
            EXPECT_EQ(entries[i].title, c.titles[i]);
        MemBlockFree(entries);
        MemBlockFree(block);
    }
    u16 count = 5;
    EXPECT_EQ(ReadExplorerEntries(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(ExplorerEntries, GroupsAreNamedBigEndianTopicsLowByteFirst)
{
    // Four different bytes, so any swap shows: 01 02 is record 0x0102 for a group but 0x0201 for a
    // topic.
    const u8 stored[4] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(GroupAddress(stored).record, 0x0102);
    EXPECT_EQ(GroupAddress(stored).offset, 0x0304);
    EXPECT_EQ(TopicAddress(stored).record, 0x0201);
    EXPECT_EQ(TopicAddress(stored).offset, 0x0403);
}

}  // namespace
