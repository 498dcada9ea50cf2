// The Pocket PC Greek highlight rule form and the menu command that runs it.
#include "study/morphology/GreekHighlightRuleForm.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "host/classlib/DataExchange.h"
#include "study/StudyHost.h"
#include "study/morphology/GreekMorphologyRules.h"

namespace {

// Wraps the common form in a Pocket PC dialog and guards the command that opens it. The command
// passes two database checks, runs the form on the app's own rules and preferences, so that edits
// reach them directly, and drops the remembered matches before any listener is told.
constexpr u32 kGreekMorphologyType = 0x47524B72;  // 'GRKr'
constexpr u32 kGreekBibleType = 0x47524B62;       // 'GRKb'
constexpr u16 kLowestGreekBibleVersion = 111;
constexpr u16 kAlertNoGreekDatabases = 1044;
constexpr u16 kAlertGreekBibleTooOld = 1045;

}  // namespace

void CGreekHighlightRuleFormPpc::DoDataExchange(CDataExchange* dx)
{
    const u16 tree = kGreekRuleTreeID;
    BindGadgetControls(dx, &tree, 1);
    DDX_Control(dx, kFormTitleControlID, m_title);
}

BOOL CGreekHighlightRuleFormPpc::OnInitDialog()
{
    if (!CGreekHighlightRuleForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    // Raised in the z-order without being moved or resized, so that no sibling control covers the
    // tree's bar.
    if (HWND bar = GetDlgItem(kGreekRuleTreeBarID))
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return FALSE;
}

void CGreekHighlightRuleFormPpc::OnOK()
{
    // Hitting the button sends the shell's OK down the same path as a tap on it; the base OnOK is
    // not called here.
    if (HWND ok = GetDlgItem(kGreekRuleOKID))
        CtlHitControl(ok);
}

void RunGreekHighlightRules(CStudyHost& app, RuleStyleEditor editor)
{
    const DatabaseList* databases = app.GetDatabaseList();
    if (!databases || !databases->FindByCreatorType(kReaderCreator, kGreekMorphologyType)) {
        FrmAlert(kAlertNoGreekDatabases);
        return;
    }
    const BibleBookInfo* greek = app.GetCatalogue()->FindBibleInfoAny(kGreekBibleType, 0);
    // Finding no Greek Bible does not stop the command; one found below the limit does, so 110 is
    // refused and 111 passes.
    if (greek && greek->minVersion < kLowestGreekBibleVersion) {
        // One byte more than the field and zeroed, so the name is NUL-ended even when it fills the
        // field.
        char name[sizeof greek->name + 1] = {};
        std::memcpy(name, greek->name, sizeof greek->name);
        FrmCustomAlert(kAlertGreekBibleTooOld, name, "", "");
        return;
    }
    CGreekHighlightRuleFormPpc form(app.GreekRules(), app.Prefs(), app.InputPanelWatcher(), editor);
    const u16 result = form.RunModal();
    // Style edits stand even after Cancel: no match made with the old styles may stay.
    app.GreekRules().ForgetMatches();
    if (result == kGreekRuleOKID)
        app.GreekRules().NotifyRulesListeners();
}
