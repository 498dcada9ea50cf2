// The style-sheet manager over the built-in sheets and a module's provider: order of
// asking, the variant-1 fallback, remembered answers and the release on removal.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "PAL/drawing/UiServices.h"
#include "content/styles/StyleSheetInstall.h"
#include "content/styles/StyleSheetManager.h"

namespace {

// A module's provider: serves the sheets it was given, counting requests and releases.
class FakeModuleProvider : public CStyleProvider {
public:
    // The provider's map owns the sheet, and Release only counts the call. Its records therefore
    // stay readable after the manager has let go of it, which the tests need for their
    // comparisons.
    class Sheet final : public CStyleSheet {
    public:
        // A count of 0 would leave an empty vector, whose data() may be null and could not be told
        // from a refused request.
        Sheet(FakeModuleProvider* owner, u16 count) : m_owner(owner), m_records(78u * count, 0xAB), m_count(count) {}
        CStyleProvider* GetOwner() override { return m_owner; }
        // Counted per object, so a second release of the same sheet shows as 2 instead of
        // vanishing in a total.
        void Release() override { ++m_owner->releases[this]; }
        const u8* GetStyles() override { return m_records.data(); }
        u16 StyleCount() override { return m_count; }

    private:
        FakeModuleProvider* m_owner;
        std::vector<u8> m_records;
        u16 m_count;
    };

    void Serve(u16 sheetId, u16 variant, u16 count = 2)
    {
        // Serving the same id and variant twice destroys the earlier sheet, so do it before a
        // manager has been handed that sheet.
        m_sheets[{sheetId, variant}] = std::make_unique<Sheet>(this, count);
    }
    // Goes straight to the map and leaves the request counter alone. A pair that was not served
    // throws.
    const u8* RecordsOf(u16 sheetId, u16 variant) { return m_sheets.at({sheetId, variant})->GetStyles(); }

    CStyleSheet* GetSheet(u16 sheetId, u16 variant) override
    {
        // Counted before the lookup, so misses count as well. The tests for remembered answers
        // depend on that.
        ++requests;
        auto found = m_sheets.find({sheetId, variant});
        return found == m_sheets.end() ? nullptr : found->second.get();
    }

    int requests = 0;
    std::map<const CStyleSheet*, int> releases;

private:
    std::map<std::pair<u16, u16>, std::unique_ptr<Sheet>> m_sheets;
};

TEST(StyleSheetManager, BuiltinVariantOneWinsOverAModule)
{
    FakeModuleProvider module;  // outlives the manager, as a module outlives its registration
    CStyleSheetManager manager;
    module.Serve(1, 1);
    module.Serve(1, 2);
    manager.AddProvider(&module);
    const u8* builtin = manager.GetStyles(1, 1);
    ASSERT_NE(builtin, nullptr);
    EXPECT_NE(builtin, module.RecordsOf(1, 1));
    // Variant 2 comes from the module, which proves that it was registered and would have been
    // asked.
    EXPECT_EQ(manager.GetStyles(1, 2), module.RecordsOf(1, 2));
}

TEST(StyleSheetManager, MissingVariantFallsBackToVariantOneAndIsRemembered)
{
    FakeModuleProvider module;
    CStyleSheetManager manager;
    manager.AddProvider(&module);
    u16 count = 0;
    // The module serves nothing here, so variant 2 ends at the built-in variant 1 with its 8
    // styles.
    const u8* second = manager.GetStyles(1, 2, &count);
    EXPECT_EQ(second, manager.GetStyles(1, 1));
    EXPECT_EQ(count, 8);
    // Taken once both slots have been filled, so any later rise means that a remembered answer was
    // not used.
    int asked = module.requests;
    // Both slots are answered now without asking any provider again.
    EXPECT_EQ(manager.GetStyles(1, 2), second);
    EXPECT_EQ(manager.GetStyles(1, 1), second);
    EXPECT_EQ(module.requests, asked);
}

TEST(StyleSheetManager, AModuleServesIdsWithoutAResource)
{
    FakeModuleProvider module;
    CStyleSheetManager manager;
    module.Serve(12, 1, 9);
    EXPECT_EQ(manager.GetStyles(12, 1), nullptr);
    // A remembered miss is not kept: the provider added later is asked.
    manager.AddProvider(&module);
    u16 count = 0;
    EXPECT_EQ(manager.GetStyles(12, 1, &count), module.RecordsOf(12, 1));
    EXPECT_EQ(count, 9);
}

TEST(StyleSheetManager, RemovingAProviderReleasesEachObjectOnceAndEmptiesItsSlots)
{
    FakeModuleProvider module;
    CStyleSheetManager manager;
    module.Serve(11, 1);
    // Sheet 5 also has a built-in variant 1, so after the removal its variant 0 falls back to that
    // instead of becoming null as sheet 11 does.
    module.Serve(5, 0);
    manager.AddProvider(&module);
    const u8* eleven = manager.GetStyles(11, 1);
    ASSERT_EQ(eleven, module.RecordsOf(11, 1));
    // Variants 0, 2 and 3 of sheet 11 fall back to the module's variant 1.
    for (u16 variant : {0, 2, 3})
        EXPECT_EQ(manager.GetStyles(11, variant), eleven);
    EXPECT_EQ(manager.GetStyles(5, 0), module.RecordsOf(5, 0));
    const u8* builtinFive = manager.GetStyles(5, 1);

    manager.RemoveProvider(&module);
    // Sheet 11's object answered for four variants, yet it counts as one object with one release.
    // The other entry is sheet 5's variant 0.
    ASSERT_EQ(module.releases.size(), 2u);
    for (const auto& [sheet, times] : module.releases)
        EXPECT_EQ(times, 1);
    int asked = module.requests;
    for (u16 variant = 0; variant < 4; ++variant)
        EXPECT_EQ(manager.GetStyles(11, variant), nullptr) << variant;
    EXPECT_EQ(manager.GetStyles(5, 0), builtinFive);
    // The removed module is not asked again, although the emptied slots had to be looked up anew.
    EXPECT_EQ(module.requests, asked);
    // Removing it again, or a provider never added, changes nothing.
    manager.RemoveProvider(&module);
    EXPECT_EQ(manager.GetStyles(5, 1), builtinFive);
}

TEST(StyleSheetManager, RequestsOutsideTheSlotsAreNull)
{
    FakeModuleProvider module;
    CStyleSheetManager manager;
    manager.AddProvider(&module);
    // A leftover 7 would show that the count was not cleared on refusal.
    u16 count = 7;
    EXPECT_EQ(manager.GetStyles(13, 1, &count), nullptr);
    EXPECT_EQ(count, 0);
    // Variants run from 0 to 3, so 4 is the first one outside.
    EXPECT_EQ(manager.GetStyles(1, 4), nullptr);
    EXPECT_EQ(manager.GetStyles(0xFFFF, 0xFFFF), nullptr);
    // The range is checked before any provider is asked.
    EXPECT_EQ(module.requests, 0);
}

TEST(StyleSheetManager, DestructionReleasesTheModulesObjects)
{
    // Declared outside the block because the manager's destructor calls Release on the module's
    // sheets, which have to be alive then.
    FakeModuleProvider module;
    module.Serve(2, 3);
    {
        CStyleSheetManager manager;
        manager.AddProvider(&module);
        ASSERT_NE(manager.GetStyles(2, 3), nullptr);
    }
    ASSERT_EQ(module.releases.size(), 1u);
    EXPECT_EQ(module.releases.begin()->second, 1);
}

TEST(StyleSheetManager, TheDrawingServicesObjectHoldsOneOnceInstalled)
{
    // Installed before the services object is created, so that the object finds a manager to hold.
    InstallStyleSheetManager();
    CUiServices* ui = CUiServices::Create();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->StyleSheets(), nullptr);
    u16 count = 0;
    EXPECT_NE(ui->StyleSheets()->GetStyles(1, 1, &count), nullptr);
    EXPECT_EQ(count, 8);
    delete ui;
}

}  // namespace
