// A small modal form that asks for one line of text: an optional title, an optional label in
// front of the edit line, an initial text, OK and Cancel.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/system/PalRect.h"

constexpr u16 kTextPromptFormID = 5300;
constexpr u16 kTextPromptOK = 5301;
constexpr u16 kTextPromptCancel = 5302;
constexpr u16 kTextPromptEdit = 5303;

class CTextPromptForm : public CPALForm {
public:
    CTextPromptForm();

    // The caller fills these before RunModal and, after a result of kTextPromptOK, reads text.
    char title[64] = {};  // empty: the dialog's own title
    char label[64] = {};  // empty: no label
    char text[128] = {};
    u8 allowEmpty = 0;    // 0: an empty text is refused
    i16 labelX = 0;
    i16 labelY = 0;

protected:
    void OnOpen() override;
    void OnUpdate() override;
    void Draw() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

private:
    // The edit line as the dialog placed it: every layout starts from here, so that the
    // label moves it only once however often the form is laid out again.
    PalRect m_editBounds;
    bool m_editBoundsKnown = false;
};
