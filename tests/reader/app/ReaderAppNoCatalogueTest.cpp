// A program built without its catalogue: the start stops at once, opens nothing and leaves
// the stored preferences as they were.
#include "ReaderAppFixture.h"

#include "host/win/WinUser.h"

namespace {

class ReaderAppNoCatalogueTest : public ReaderAppFixture {};

TEST_F(ReaderAppNoCatalogueTest, TheStartEndsTheProgramAndStoresNothing)
{
    InstallBible();
    StorePreferencesNamingBible();
    std::vector<u8> before = StoredPreferences();
    BeginRun(u"");
    m_app->LaunchApplication(nullptr);
    EXPECT_EQ(RunUntilIdle(), kQuit);  // the stop request closed the main window
    EXPECT_FALSE(IsWindow(m_app->MainWindow()));
    EXPECT_EQ(m_app->GetReferencesDatabase(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(MachinePath("VADa ReferencesDatabase.pdb")));
    Stop();
    EXPECT_EQ(StoredPreferences(), before);
    EXPECT_TRUE(m_alerts.empty());
}

}  // namespace
