// A wizard run for tests: a fresh device root, an installer folder made by the test, the
// desktop registry in a file of its own, and the sheet run modally with the test driving it
// from inside the run.
#pragma once

#include <functional>
#include <string>

#include "setup/app/FitwellSheed.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace wizard_test {

// What the person sees of the wizard's buttons and the page that is shown.
struct WizardState {
    UINT page = 0;
    bool backShown = false, backEnabled = false;
    bool nextShown = false, nextEnabled = false;
    bool cancelEnabled = false;
    std::u16string nextText, cancelText;
};

class WizardTest : public rapi_test::RapiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the installer folder.
    void WriteSource(const std::string& relative, const std::string& bytes);
    // The installer folder with setup.xml naming one application ("bible.cab"), and two
    // database files that describe themselves.
    void MakeStandardInstaller();

    // Runs the wizard; `drive` acts once the sheet is up. The run ends when the wizard does,
    // or by Exit once `drive` returns.
    INT_PTR Run(const std::function<void(CFitwellSheed&)>& drive);

    WizardState State() const;
    // Clicks a button of the sheet (posted, as a click is) and lets the wizard settle.
    void ClickSheet(int id);
    // Clicks a control of the page shown, the same way.
    void ClickPage(int id);
    // Lets every waiting message through.
    static void Settle();
    std::u16string PageText(int id) const;

    SetupOptions m_options;
    CFitwellSheed* m_sheet = nullptr;
};

}  // namespace wizard_test
