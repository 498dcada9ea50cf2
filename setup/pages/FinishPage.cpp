/*
 * Runs the wizard's last page: once it is active, the ticked applications are handed over and
 * their default preferences written. Activation only posts WM_POST_INSTALL; OnWndMsg routes it to
 * OnPostInstall, which gathers the ticked files, calls the hand-over functions and sorts the names
 * into the sheet's InstallReport. The summary of that report then replaces the plain product text.
 * With acceptDefaults set, failures also go to stderr and the page presses the sheet's cancel
 * button itself.
 */
#include "setup/pages/FinishPage.h"

#include <algorithm>
#include <cstdio>

#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/DesktopOpener.h"
#include "setup/pages/HandOver.h"

namespace {

constexpr const char16_t* kProductParagraph =
    u"Orvane also offers further Bible translations in many languages, commentaries, dictionaries, maps and "
    u"study programs for your Pocket PC. Visit our web site to see what is new.";

// Names A and B come out as "A", "B", each in its own quotes; an empty list gives an empty text.
std::string QuotedList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text;
}

}  // namespace

CFinishPage::CFinishPage() : CSetupPage(IDD_FINISH) {}

BOOL CFinishPage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    ShowProductText(kProductParagraph);
    SetItemText(*this, IDC_MAIL_LINK, kSupportMail);
    return result;
}

void CFinishPage::ShowProductText(const std::u16string& text)
{
    SetItemText(*this, IDC_PRODUCT_TEXT, text.c_str());
}

BOOL CFinishPage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleFinish);
    sheet->SetWizardButtons(0);
    SetItemText(*sheet, IDCANCEL, u"Finish");
    // Posted rather than called, so that this activation returns before the hand-over starts.
    PostMessage(WM_POST_INSTALL);
    return CPropertyPage::OnSetActive();
}

void CFinishPage::OnPostInstall()
{
    CFitwellSheed* sheet = SheetOf(*this);
    ShowItem(*sheet, ID_WIZBACK, false);
    ShowItem(*sheet, ID_WIZNEXT, false);
    std::vector<int> ticked = sheet->SelectPage().TickedItems(IDC_APPS_LIST);
    std::vector<std::string> files, names, fileValues;
    // Goes from the last tick to the first. The three lists grow together, so one index means the
    // same application in each.
    for (auto it = ticked.rbegin(); it != ticked.rend(); ++it) {
        const SetupComponent& record = sheet->m_catalogue[static_cast<std::size_t>(*it)];
        if (record.kind == kKindApplication && record.present) {
            files.push_back(record.SourcePath());
            names.push_back(record.name);
            fileValues.push_back(record.file);
        }
    }
    bool handedOverAll = true;
    std::vector<std::string> handedOver;
    std::string why;
    bool preferencesWritten = true;
    if (!files.empty()) {
        // A started manager is not enough: files missing from the desktop are dropped on the way,
        // so two handed over out of three counts as incomplete.
        handedOverAll = RunAppManager(files, &handedOver, &why) && handedOver.size() == files.size();
        // Whatever the manager did: the programs' names are matched as setup.xml lists them,
        // so the installer's own folder name never counts.
        preferencesWritten = WriteAllDefaultPreferences(fileValues);
    }
    sheet->NoteHandedOver(handedOverAll && preferencesWritten);
    InstallReport& report = sheet->Report();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Matching by whole path works because RunAppManager gives back the very strings it was
        // passed.
        bool given = std::find(handedOver.begin(), handedOver.end(), files[i]) != handedOver.end();
        (given ? report.handedOver : report.notHandedOver).push_back(names[i]);
    }
    // A run nobody watches ends with a status other than 0 here: it says why.
    if (sheet->Options().acceptDefaults) {
        // The reason is still empty when the manager started but some files were missing, hence
        // the fallback text.
        if (!report.notHandedOver.empty())
            std::fprintf(stderr, "setup: not handed to the application manager: %s: %s.\n",
                         QuotedList(report.notHandedOver).c_str(), why.empty() ? "the file is not on this computer" : why.c_str());
        if (!preferencesWritten)
            std::fprintf(stderr, "setup: the default preferences could not be written to the device.\n");
    }
    ShowProductText(InstallSummary(report) + u"\r\n\r\n" + kProductParagraph);
    // Posted too, so this handler ends before the sheet acts on the button.
    if (sheet->Options().acceptDefaults)
        sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

BOOL CFinishPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The link goes first; where it returns false, as on WM_DESTROY, the message still reaches the
    // base class.
    if (m_mailLink.Handle(*this, message, wParam, lParam, result))
        return TRUE;
    if (message == WM_POST_INSTALL) {
        OnPostInstall();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_WEBSITE) {
            OpenAddressOrSay(m_hWnd, kWebSite);
            *result = 0;
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_MAIL_LINK) {
            OpenAddressOrSay(m_hWnd, u"mailto:" + std::u16string(kSupportMail));
            *result = 0;
            return TRUE;
        }
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
