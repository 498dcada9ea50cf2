// The reading form over the demo KJV and WEB that the demo script builds from Debian's
// packages (the WEB with its companion): every kind of place in John 3 fills the panes with
// what the formatters build, markup, headings and footnote marks included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ReadingPanesFixture.h"

namespace {

class ReadingDemoPassagesTest : public ReadingPanesFixture {};

TEST_F(ReadingDemoPassagesTest, JohnThreeOfTheKjvAndTheWeb)
{
    const char* kjv = std::getenv("BIBLE_KJV_MODULE");
    const char* web = std::getenv("BIBLE_WEB_MODULE");
    const char* companion = std::getenv("BIBLE_WEB_COMPANION");
    if (!kjv || !web || !companion)
        GTEST_SKIP() << "the demo Bibles are built by demo-passages-test.sh";
    InstallModuleFile(kjv, "KJV.pdb", kMainType);
    InstallModuleFile(web, "WEB.pdb", kSecondType);
    InstallModuleFile(companion, "WEBX.pdb", kSecondCompanion);
    StoreSelection(kMainType, kSecondType, kSecondCompanion);
    StartReader();
    EXPECT_TRUE(m_alerts.empty()) << "alert " << m_alerts.front();
    ASSERT_TRUE(m_app->GetSecondBible()->IsTextOpen());
    ASSERT_TRUE(m_app->GetSecondBible()->IsCompanionOpen());
    CheckPassagesOfEveryKind(Verse(42, 2, 0));
}

}  // namespace
