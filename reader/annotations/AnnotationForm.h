// What the bookmark and category forms share: the watcher registration, the full-screen
// layout with its title band and button row, the list and combo box fills, the selection
// events their Pocket PC forms build, and the alerts that name a Bible.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "PAL/ApplicationLib/FormClientWindow.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "reader/annotations/EntryList.h"

class BookInfoTables;
class CAnnotationHost;
class CMenuBar;
class CReferencesDatabase;

class CAnnotationForm : public CPALForm {
public:
    // The form keeps its layout for the input panel while the host has a watcher.
    CAnnotationForm(CAnnotationHost& host, u16 formID);

protected:
    // Form (0, 0, W, H) and the title band; W and H come back.
    void LayoutFrame(i16* w, i16* h);
    // For a form that places its controls as its dialog has them: the shell fits them above the
    // raised input panel, and back when it goes down.
    void FitControlsToInputPanel();
    void PlaceControl(u16 id, i16 x, i16 y, i16 w, i16 h);
    // The height to give combo box `id` so that its drop-down shows its rows, ten at most: a
    // height given to a combo box is the box with its list's room.
    i16 DropDownHeight(u16 id);
    // The buttons keep their x and size in the row at H − 25.
    void PlaceButtonRow(std::initializer_list<u16> ids, i16 height);
    void ShowControls(std::initializer_list<u16> ids);
    // The whole layout of a list form: the frame, the list (1, top, W − 2) down to 29 above the
    // bottom, the row of buttons, all shown.
    void LayoutListAndButtons(u16 listID, i16 top, std::initializer_list<u16> buttons);
    void PressControl(u16 id);
    HWND Control(u16 id) { return GetDlgItem(id); }
    void PostDrawUpdate();
    // An alert whose ^1 (and ^2 when asked) is the short name of a Bible.
    u16 BibleAlert(u16 alertID, u32 bibleType, bool secondToo = false);

    CAnnotationHost* m_host;
    CReferencesDatabase* m_references;

private:
    CInputPanelRegistration m_inputPanel;
};

// The Pocket PC variant of an annotation form: its menu bar (no buttons, or one menu), the
// title bar over static 9040 when the dialog has one, and the selection changes of its list
// box and combo box turned into the form's events at once.
class CAnnotationFormPpc {
public:
    CAnnotationFormPpc(CPALForm* form, u16 barID, u16 menuID);
    ~CAnnotationFormPpc();
    void Create();
    // From the form's window procedure: true when the message was a selection change that
    // became an event.
    bool TakeSelectionChange(UINT message, WPARAM wParam, LPARAM lParam);
    void BindTitle(CDataExchange* dx);
    void SetListBox(u16 id) { m_listID = id; }
    void SetComboBox(u16 comboID, u16 eventControlID) { m_comboID = comboID, m_comboEventID = eventControlID; }

private:
    CPALForm* m_form;
    CMenuBar* m_menuBar;
    u16 m_menuID;
    u16 m_listID = 0;
    u16 m_comboID = 0;
    u16 m_comboEventID = 0;
    CFormTitleBar m_title;
};

// A form with its Pocket PC parts.
template <typename Form>
class CPpcForm : public Form {
public:
    template <typename... FormArgs>
    CPpcForm(u16 barID, u16 menuID, FormArgs&&... args)
        : Form(std::forward<FormArgs>(args)...), m_ppc(this, barID, menuID)
    {
    }
    void DoDataExchange(CDataExchange* dx) override { m_ppc.BindTitle(dx); }
    BOOL OnInitDialog() override
    {
        if (!Form::OnInitDialog())
            return FALSE;
        m_ppc.Create();
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_ppc.TakeSelectionChange(message, wParam, lParam))
            return 0;
        return Form::WindowProc(message, wParam, lParam);
    }

protected:
    CAnnotationFormPpc m_ppc;
};

// The entries' texts into a list box or a combo box (emptied first), and a row selected
// (none for −1).
void FillListBox(HWND list, const EntryList& entries, i16 selected);
void FillComboBox(HWND combo, const EntryList& entries, i16 selected);
i16 ComboSelection(HWND combo);
// A field's whole text in the narrow code page, read without a memory block, so that a text
// never reads as empty when memory runs short.
std::string FieldText(HWND field);
// A list's selected row kept within its rows after a refresh: −1 with no rows, else none
// becomes the first row and one beyond the last the last.
i16 ClampedRow(i16 row, u16 count);

// The short name of the Bible of that type in the catalogue, empty when it has none.
const char* BibleShortName(const BookInfoTables* catalogue, u32 type);
