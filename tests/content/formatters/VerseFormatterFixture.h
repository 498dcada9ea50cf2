// The verse formatter under test: a device root holding small Bible and companion modules
// built by the module builder, a Bible source opened on them through the open-database
// cache, the application's answers set per test, and a text view to lay the passage out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "FormatterTestHost.h"
#include "TextViewTestSupport.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CompanionModuleWriter.h"

class BookInfoTables;

class VerseTestHost : public FormatterTestHost {
public:
    u16 GetWordLookupSetting() const override { return 5; }
    u32 GetDictionaryCount() const override { return dictionaries; }
    u32 GetTapMode() const override { return tapMode; }
    const Versification* GetVersification() const override { return versification; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return references; }
    CCrossReferenceModule* GetCrossReferenceModule() const override { return crossReferences; }

    u32 dictionaries = 0;
    u32 tapMode = 1;
    const Versification* versification = nullptr;
    const ReferenceFormatter* references = nullptr;
    CCrossReferenceModule* crossReferences = nullptr;
};

class SourceTestHost : public CSourceHost {
public:
    CUiServices* GetUiServices() override { return ui; }
    const BookInfoTables* GetCatalogue() const override { return catalogue; }
    DatabaseList* GetDatabaseList() override { return nullptr; }
    OpenDatabaseCache* GetOpenDatabases() override { return &cache; }
    ProductMode GetProductMode() const override { return kProductReader; }

    CUiServices* ui = nullptr;
    const BookInfoTables* catalogue = nullptr;
    OpenDatabaseCache cache;
};

// Verses for a module: book, chapter, verse from 1 and the stored text (markup included).
struct VerseLine {
    u16 book, chapter, verse;
    std::string text;
};

class VerseFormatterTest : public textview_test::TextViewTest {
protected:
    static constexpr u32 kKjv = 0x4B4A5642;        // KJVB
    static constexpr u32 kKjvCompanion = 0x4B4A5658;  // KJVX
    static constexpr u32 kTsk = 0x54534B58;        // TSKX, a cross-reference module of its own

    VerseFormatterTest();
    ~VerseFormatterTest() override;
    void SetUp() override;
    void TearDown() override;

    // A Bible of the type with these verses; false when it does not open.
    BibleModuleInput Bible(u32 type, const std::vector<VerseLine>& verses);
    bool OpenBible(const BibleModuleInput& input);
    // The companion of the open Bible, or the application's own cross-reference module.
    bool OpenCompanion(const CompanionModuleInput& input);
    bool OpenCrossReferences(const CompanionModuleInput& input);
    // Modules built elsewhere, copied into the Orvane folder.
    bool OpenBibleFile(const std::filesystem::path& file, u32 type);
    bool OpenCompanionFile(const std::filesystem::path& file, u32 type);
    bool OpenCrossReferencesFile(const std::filesystem::path& file, u32 type);
    CompanionEntry Marker(u16 book, u16 chapter, u16 verse, u16 position, u16 targetVerse) const;

    u16 V(u16 book, u16 chapter, u16 verse) const
    {
        return versification.VerseIndex(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1),
                                        static_cast<u16>(verse - 1));
    }
    // The expansion of a tag given as its letter and argument bytes, with `before` in front of
    // it in the view's text (so its size is the tag's offset); null gives "<null>".
    std::string Expand(const std::string& tag, const std::string& before = "", u16* consumed = nullptr,
                       u16* estimate = nullptr);
    static std::string VerseLE(u16 verse) { return std::string{char(verse & 0xFF), char(verse >> 8)}; }
    static std::string VerseBE(u16 verse) { return std::string{char(verse >> 8), char(verse & 0xFF)}; }
    // Lays the markup out in a view of the screen's width and expands it to its end.
    textview_test::TestTextView& LayOut(void* markup, i16 height = 320);
    // A point on the word at the offset of the laid-out view (x low, y high), its line scrolled
    // to the top; 0 when none.
    u32 PointAt(u16 offset);

    std::filesystem::path root;
    Versification versification;
    ReferenceFormatter references{&versification};
    // Held apart: its header and the user databases' both name the reader's creator.
    std::unique_ptr<BookInfoTables> catalogue;
    VerseTestHost formatterHost;
    SourceTestHost sourceHost;
    BibleSource source;
    CVerseFormatter formatter;
    CCrossReferenceModule crossReferences;
    int modules = 0;

private:
    DatabaseListEntry Link(const std::filesystem::path& file, u32 type);

    DatabaseListEntry m_bibleEntry{};
};
