// The references database of the decorator tests.
#include "DecoratorTestSupport.h"

#include "content/userdata/ReferencesDatabase.h"

TestReferences::TestReferences() : m_database(std::make_unique<CReferencesDatabase>()) {}

// Defined here, where CReferencesDatabase is complete; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
TestReferences::~TestReferences() = default;

bool TestReferences::Open() { return m_database->Open(kReferencesDbType, kReaderCreator, kReferencesDbName) == 1; }

void TestReferences::Close() { m_database->Close(); }

u16 TestReferences::AddCategory(const char* name, u32 text, u32 back, u32 line, u16 underline)
{
    CategoryHeader header = DefaultCategoryHeader();
    header.textColour = text;
    header.backgroundColour = back;
    header.underlineColour = line;
    header.underlineStyle = underline;
    return AddCategory(name, header);
}

u16 TestReferences::AddCategory(const char* name, const CategoryHeader& header)
{
    EXPECT_EQ(m_database->AddCategory(name, &header), 0);
    // The new category is taken to be the last one, so with "General" added first as 0 the next
    // call returns 1.
    return static_cast<u16>(m_database->GetCategoryCount() - 1);
}

void TestReferences::AddItem(u16 category, u16 kind, u16 value, const BookmarkRange* range)
{
    // The 8 bytes are the four u16 fields of BookmarkRange; without a range the record gets length
    // 0.
    LocationRecord* item = LocationRecord::Create(kind, value, range ? 8 : 0, range, "");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(m_database->AddItem(category, category, item, nullptr, false), category);
    LocationRecord::Free(item);
}

void TestReferences::AddRange(u16 category, u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset)
{
    const BookmarkRange range{startVerse, startOffset, endVerse, endOffset};
    // The end offset is exclusive: 3,5 to 3,12 colours offsets 5 to 11 of verse 3. The place lies
    // wholly in the range, so the value is 0.
    AddItem(category, kLocationTextRange, 0, &range);
}
