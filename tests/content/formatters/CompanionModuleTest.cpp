// The companion module builder and the reader's cross-reference classes checking each other:
// marker lines built into a module and read back in verse and position order with their
// lists, the references texts both ways, and the lines the builder refuses.
#include <cstring>
#include <sstream>

#include "PAL/system/MemBlock.h"
#include "VerseFormatterFixture.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/CompanionDump.h"
#include "tools/mkmodule/CompanionTsv.h"

using CompanionModuleTest = VerseFormatterTest;

TEST_F(CompanionModuleTest, MarkerLinesReadBackInVerseAndPositionOrder)
{
    const std::string lines = "43\t3\t16\t20\t45.5.8,45.5.10\n"
                              "1\t1\t1\t9\t43.1.1-43.1.3;1.2.4\n"
                              "1\t1\t1\t2\t19.33.6\n";
    CompanionModuleInput input;
    std::istringstream in(lines);
    std::string error;
    ASSERT_TRUE(ReadCompanionTsv(in, versification, &input, &error)) << error;
    input.type = kTsk;
    input.linkMode = 1;
    PdbContents contents;
    ASSERT_TRUE(BuildCompanionModule(input, &contents, &error)) << error;
    const std::filesystem::path file = root / "My Documents" / "Orvane" / "tsk.pdb";
    ASSERT_TRUE(WritePdbFile(file, contents));

    std::ostringstream dump;
    ASSERT_TRUE(DumpCompanionModule(file, versification, dump, &error)) << error;
    EXPECT_EQ(dump.str(), "1\t1\t1\t2\t19.33.6\n"
                          "1\t1\t1\t9\t43.1.1-43.1.3;1.2.4\n"
                          "43\t3\t16\t20\t45.5.8,45.5.10\n");

    host::sys::SetDeviceRoot(root);
    DatabaseIdentity identity{};
    identity.type = kTsk;
    identity.creator = kReaderCreator;
    ASSERT_TRUE(SetIdentityPath(&identity, "\\My Documents\\Orvane\\tsk.pdb"));
    CCrossReferenceModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    EXPECT_EQ(module.Lists().LinkMode(), 1);
    // Genesis 1:1 has two entries: positions 2 and 9, list numbers 0 and 1 low byte first.
    auto* entries = static_cast<u8*>(module.Verses().FindVerseEntries(V(1, 1, 1)));
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(MemBlockSize(entries), 20u);
    const u8 first[6] = {0, 0, 0, 0, 0, 2}, second[6] = {1, 0, 0, 0, 0, 9};
    EXPECT_EQ(std::memcmp(entries + 4, first, 6), 0);
    EXPECT_EQ(std::memcmp(entries + 14, second, 6), 0);
    MemBlockFree(entries);
    void* list = module.Lists().CopyReferenceList(module.Addresses().EntryAddress(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(FormatReferenceText(static_cast<const u8*>(list), MemBlockSize(list), versification),
              "43.1.1-43.1.3;1.2.4");
    MemBlockFree(list);
    EXPECT_EQ(module.Verses().FindVerseEntries(V(1, 1, 2)), nullptr);
}

TEST_F(CompanionModuleTest, ReferenceTextsBothWays)
{
    for (const char* text : {"43.3.16", "1.1.1-1.1.3;19.23.1", "45.5.8,45.5.10;66.22.21"}) {
        ByteString list;
        ASSERT_TRUE(ParseReferenceText(text, versification, &list)) << text;
        EXPECT_EQ(list.back(), 0) << text;
        EXPECT_EQ(FormatReferenceText(list.data(), static_cast<u32>(list.size()), versification), text);
    }
}

TEST_F(CompanionModuleTest, MalformedLinesAreRefusedByLine)
{
    const char* lines[] = {
        "1\t1\t1\t0",                  // no references
        "1\t1\t32\t0\t1.1.1",          // Genesis 1 has 31 verses
        "1\t1\t1\t0\t1.1.3-1.1.1",     // a range that runs backwards
        "1\t1\t1\t0\t43.3",            // a reference without its verse
        "1\t1\t1\t70000\t1.1.1",       // a position past 16 bits
        "1\t1\t1\t0\t86.1.1",          // no book 86
        "x\t1\t1\t0\t1.1.1",
    };
    for (const char* line : lines) {
        std::istringstream in(std::string("1\t1\t1\t0\t1.1.2\n") + line + "\n");
        CompanionModuleInput input;
        std::string error;
        EXPECT_FALSE(ReadCompanionTsv(in, versification, &input, &error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}
