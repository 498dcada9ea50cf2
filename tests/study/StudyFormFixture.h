// A study mode's form run over the fake study host and a small test application instead of
// the reader: a device with the small Bible and a concordance of it, the host's catalogue,
// database list and managers opened on it as the application opens them for the mode, the
// mode's form made on its load event, and every alert answered and recorded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BibleFixture.h"
#include "FakeStudyHost.h"
#include "TestApp.h"

class StudyFormFixture : public BibleFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file in the database folder and its database list entry.
    void Install(const std::string& fileName, u32 creator, const PdbContents& contents);
    // The small Bible of kBibleType.
    void InstallBible();
    // A concordance of kConcordanceType of one word in these verses.
    void InstallConcordance(const std::string& word, const std::vector<u16>& verses);
    // The selection's modules opened in the mode as the application opens them, and the
    // mode's form made on its load event and opened; null when none was. The preferences are
    // those the reader reads from the installer's record of the Bible, set before the start.
    CPALForm* StartMode(ProductMode mode, const SelectionRecord& selection, u16 formID,
                        std::function<CPALForm*()> make);
    // The test application started with its drawing services in the host, and no form.
    void StartApplication();
    // Runs the application's queue until nothing waits.
    void RunUntilIdle();

    std::unique_ptr<FakeStudyHost> m_host;
    std::unique_ptr<CTestApp> m_app;
    // The ids of the alerts shown, in order (0 for a text no id here has).
    std::vector<u16> m_alerts;

    // Closes the forms and ends the application.
    void Stop();
};
