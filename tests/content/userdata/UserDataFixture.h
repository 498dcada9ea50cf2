// A fresh device root with a test double of the application, and helpers that build location
// records and raw database records for the user-database tests.
#pragma once

#include <string>
#include <vector>

#include "../../PAL/data/DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"
#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/UserDataHost.h"

class FakeUserDataHost : public CUserDataHost {
public:
    u16 GetCurrentVerse() const override { return currentVerse; }
    u32 GetTapMode() const override { return tapMode; }
    u16 GetCurrentCategory() const override { return currentCategory; }
    u32 GetMainBibleType() const override { return mainBibleType; }
    bool ShowsCompanionMarkers(const BibleSource*) const override { return companionMarkers; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return formatter; }
    BookTable GetMainBookTable() const override { return bookTable; }

    u16 currentVerse = 0xFFFF;
    u32 tapMode = 0;
    u16 currentCategory = 0;
    u32 mainBibleType = 0;
    bool companionMarkers = false;
    const ReferenceFormatter* formatter = nullptr;
    BookTable bookTable;
};

// A location record on the heap, freed with the object.
class Item {
public:
    Item(u16 kind, u16 value, const char* text = "", Bytes data = {});
    // A kind-22 range.
    static Item Range(u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset, const char* text = "");
    Item(Item&& other) noexcept : m_record(other.m_record) { other.m_record = nullptr; }
    Item& operator=(Item&&) = delete;
    ~Item() { LocationRecord::Free(m_record); }
    const LocationRecord* get() const { return m_record; }
    operator const LocationRecord*() const { return m_record; }
    Bytes bytes() const;

private:
    LocationRecord* m_record;
};

Bytes ItemBytes(const LocationRecord* item);
std::string BlockText(char* block);  // frees the block

class UserDataFixture : public DeviceRootFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A database "Lists" whose records hold these bytes, opened.
    DmOpenRef MakeDatabase(const std::vector<Bytes>& records);
    Bytes RecordBytes(DmOpenRef db, u16 index) const;
    static Bytes NameBytes(const std::string& name);

    FakeUserDataHost m_host;
};
