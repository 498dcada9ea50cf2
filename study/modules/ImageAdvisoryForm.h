// Form 2800: tells once that an image database was made for another screen, and which
// folder of the distribution holds the one for this screen. The answer, once the user asks
// not to be told again, stands for every later image database.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"


constexpr u16 kImageAdvisoryFormID = 2800;
constexpr u16 kImageAdvisoryCheckID = 2801;
constexpr u16 kImageAdvisoryMessageID = 2802;
constexpr u16 kImageAdvisoryOkID = 2803;
constexpr u16 kImageAdvisoryMenuBarID = 2805;

class CStudyHost;

// The host keeps the remembered answer; without one (null) the form asks every time.
class CImageAdvisoryForm : public CPALForm {
public:
    explicit CImageAdvisoryForm(CStudyHost* host);
    ~CImageAdvisoryForm() override;

    // The message names the database and the folder of this screen's size; the joiner and
    // the location stand ready for a template that uses them.
    void SetMessage(const char* name, const char* joiner, const char* location);
    const char* Message() const { return m_message; }
    // The stored answer when there is one; else the form's modal result, stored when the
    // check box was ticked.
    u16 RunOnce();

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;

private:
    CStudyHost* m_host;
    char* m_message = nullptr;
    u8 m_checked = 0;
};

class CImageAdvisoryFormPpc : public CImageAdvisoryForm {
public:
    explicit CImageAdvisoryFormPpc(CStudyHost* host);
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};
