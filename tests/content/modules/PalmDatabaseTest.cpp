// The database object: which file an identity opens, refused identities, the record cache,
// header values and the write side on read-only databases.
#include <cstring>
#include <memory>

#include "ModuleFixture.h"
#include "content/databases/PalmDatabase.h"

namespace {

class PalmDatabaseTest : public ModuleFixture {
protected:
    // Databases built here share type, creator and version, so tests tell them apart by file, name
    // and records. Version 7 is read back through GetVersion.
    static PdbContents Contents(const std::string& name, std::vector<ByteString> records, std::uint16_t attributes = 0)
    {
        PdbContents contents;
        contents.name = name;
        contents.type = FourCC("BTXT");
        contents.creator = FourCC("VADa");
        contents.version = 7;
        contents.attributes = attributes;
        contents.records = std::move(records);
        return contents;
    }
};

TEST_F(PalmDatabaseTest, RefusesIncompleteIdentitiesWithoutOpening)
{
    DatabaseIdentity identity = WriteDatabase("a.pdb", Contents("A", {{1}}));
    struct Case {
        std::uint32_t type, creator;
        // Each case spoils one field of an identity whose file exists, so the refusal can only
        // come from that field.
        std::uint16_t card;
    } cases[] = {{0, identity.creator, 0}, {identity.type, 0, 0}, {identity.type, identity.creator, 1}};
    for (const Case& c : cases) {
        DatabaseIdentity bad = identity;
        bad.type = c.type;
        bad.creator = c.creator;
        bad.card = c.card;
        EXPECT_EQ(CPalmDatabase::Open(&bad), nullptr);
        EXPECT_EQ(CPalmDatabase::OpenWithCache(&bad), nullptr);
    }
    EXPECT_EQ(CPalmDatabase::Open(nullptr), nullptr);
}

TEST_F(PalmDatabaseTest, PathOpensThatFileAndEmptyPathTheFirstOfTypeAndCreator)
{
    // Written before b.pdb with the same type and creator, which makes it the one a search by
    // codes must find.
    WriteDatabase("a.pdb", Contents("First", {{1}}));
    DatabaseIdentity second = WriteDatabase("b.pdb", Contents("Second", {{2}, {3}}));
    std::unique_ptr<CPalmDatabase> byPath(CPalmDatabase::Open(&second));
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->GetRecordCount(), 2);
    char name[32];
    byPath->GetName(name);
    EXPECT_STREQ(name, "Second");
    EXPECT_EQ(byPath->GetVersion(), 7);
    // Compares the whole structure byte for byte, so the database must keep the identity exactly
    // as it was given.
    EXPECT_EQ(std::memcmp(&byPath->Identity(), &second, sizeof second), 0);

    DatabaseIdentity byCodes = second;
    // Cutting the path at its first byte leaves only type and creator to search by.
    byCodes.path[0] = '\0';
    std::unique_ptr<CPalmDatabase> first(CPalmDatabase::Open(&byCodes));
    ASSERT_NE(first, nullptr);
    first->GetName(name);
    EXPECT_STREQ(name, "First");
    EXPECT_EQ(first->Identity().path[0], '\0');  // kept empty, as given

    // Type and creator still match two files here, so a null result shows that a path naming no
    // file does not fall back to the search.
    DatabaseIdentity missing = second;
    ASSERT_TRUE(SetIdentityPath(&missing, "\\My Documents\\Orvane\\none.pdb"));
    EXPECT_EQ(CPalmDatabase::Open(&missing), nullptr);
}

TEST_F(PalmDatabaseTest, LongPathsAreNotCutAndUnterminatedPathsAreRefused)
{
    DatabaseIdentity identity{};
    // 255 characters are the longest path taken. One more is refused whole, and the path set
    // before stays in place.
    EXPECT_TRUE(SetIdentityPath(&identity, std::string(255, 'a').c_str()));
    EXPECT_FALSE(SetIdentityPath(&identity, std::string(256, 'b').c_str()));
    EXPECT_EQ(identity.path[0], 'a');  // unchanged

    identity.type = FourCC("BTXT");
    identity.creator = FourCC("VADa");
    // Fills every byte so that no terminator is left. Type and creator are set first, leaving the
    // path as the only ground for refusal.
    std::memset(identity.path, 'x', sizeof identity.path);
    EXPECT_EQ(CPalmDatabase::Open(&identity), nullptr);
}

TEST_F(PalmDatabaseTest, CacheKeepsOneHandlePerRecordUntilClose)
{
    DatabaseIdentity identity = WriteDatabase("a.pdb", Contents("A", {{1, 2}, {3}}));
    std::unique_ptr<CPalmDatabase> plain(CPalmDatabase::Open(&identity));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsCached());
    // Record 0 exists, yet a database opened without the cache has no handle to give.
    EXPECT_EQ(plain->GetRecordHandle(0), nullptr);

    std::unique_ptr<CPalmDatabase> cached(CPalmDatabase::OpenWithCache(&identity));
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->IsCached());
    MemHandle first = cached->GetRecordHandle(1);
    ASSERT_NE(first, nullptr);
    // The second request must return the very same handle, not another one for the same bytes.
    EXPECT_EQ(cached->GetRecordHandle(1), first);
    EXPECT_EQ(MemHandleSize(first), 1u);
    EXPECT_EQ(cached->GetRecordHandle(2), nullptr);  // no such record, no slot
}

TEST_F(PalmDatabaseTest, ConverterGetsAPrivateCopyKeptWhenItSucceeds)
{
    DatabaseIdentity identity = WriteDatabase("a.pdb", Contents("A", {{1, 2}}));
    std::unique_ptr<CPalmDatabase> cached(CPalmDatabase::OpenWithCache(&identity));
    ASSERT_NE(cached, nullptr);
    // A converter that returns false yields null and leaves nothing behind, so the next call for
    // record 0 converts afresh.
    auto refuse = [](void*, void*) { return false; };
    EXPECT_EQ(cached->GetCachedRecord(0, refuse, nullptr), nullptr);
    int calls = 0;
    // Swapping shows whether the converter ran once or twice, as a second run would undo the
    // first. The context carries the call counter.
    auto swap = [](void* copy, void* context) {
        auto* bytes = static_cast<std::uint8_t*>(copy);
        std::swap(bytes[0], bytes[1]);
        ++*static_cast<int*>(context);
        return true;
    };
    void* copy = cached->GetCachedRecord(0, swap, &calls);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<std::uint8_t*>(copy)[0], 2);
    // The converted copy {2, 1} comes back as the same pointer, and the counter stays at 1.
    EXPECT_EQ(cached->GetCachedRecord(0, swap, &calls), copy);
    EXPECT_EQ(calls, 1);
}

TEST_F(PalmDatabaseTest, EmptyDatabaseOpensCachedWithNoSlots)
{
    DatabaseIdentity identity = WriteDatabase("a.pdb", Contents("A", {}));
    std::unique_ptr<CPalmDatabase> cached(CPalmDatabase::OpenWithCache(&identity));
    ASSERT_NE(cached, nullptr);
    // Having no records must not be mistaken for having no cache.
    EXPECT_TRUE(cached->IsCached());
    EXPECT_EQ(cached->GetRecordHandle(0), nullptr);
}

TEST_F(PalmDatabaseTest, WriteSideIsRefusedOnReadOnlyDatabases)
{
    // The attribute value 0x0002 is what makes this database read-only; the writable one below
    // keeps the default 0.
    DatabaseIdentity readOnly = WriteDatabase("r.pdb", Contents("R", {{1, 2, 3}}, 0x0002));
    std::unique_ptr<CPalmDatabase> db(CPalmDatabase::Open(&readOnly));
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->IsReadOnly());
    EXPECT_EQ(db->NewRecord(nullptr, nullptr, 4), nullptr);
    EXPECT_EQ(db->ResizeRecord(0, nullptr, 4), nullptr);
    EXPECT_FALSE(db->RemoveRecord(0, true));
    // The refused calls must leave the record count as it was.
    EXPECT_EQ(db->GetRecordCount(), 1);

    DatabaseIdentity writable = WriteDatabase("w.pdb", Contents("W", {{1, 2, 3}}));
    db.reset(CPalmDatabase::Open(&writable));
    ASSERT_NE(db, nullptr);
    // Asks for position 0, so the new record goes in front and the existing one moves to index 1.
    std::uint16_t at = 0;
    MemHandle handle = nullptr;
    auto* data = static_cast<std::uint8_t*>(db->NewRecord(&at, &handle, 2));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(at, 0);
    const std::uint8_t bytes[2] = {9, 8};
    // Offset 1 plus 2 bytes ends at 3 in a record of 2. From offset 0 the same bytes fit exactly.
    EXPECT_FALSE(db->WriteRecord(handle, &data, 1, bytes, 2));  // past the end
    EXPECT_TRUE(db->WriteRecord(handle, &data, 0, bytes, 2));
    EXPECT_EQ(data[1], 8);
    // Removes the record the file started with, leaving the new one: 1 + 1 - 1 = 1.
    EXPECT_TRUE(db->RemoveRecord(1, true));
    EXPECT_EQ(db->GetRecordCount(), 1);
}

}  // namespace
