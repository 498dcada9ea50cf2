// The About box: the product line of the current product mode, the picture and the lines
// about the program that its dialog carries.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"

constexpr u16 kAboutBoxFormID = 5200;
constexpr u16 kAboutProductLine = 5201;
constexpr u16 kAboutBoxOK = 5202;
constexpr u16 kAboutMakerLines[] = {5203, 5204, 5205};
// How far above the foot each of them stands.
constexpr i16 kAboutMakerLineRise[] = {60, 80, 100};
constexpr u16 kAboutPicture = 5206;

// The product line the About box shows in a product mode.
const char* AboutProductLine(u32 mode);

class CAboutBox : public CPALForm {
public:
    // The product mode whose line the box shows.
    CAboutBox(u32 mode, CInputPanelWatcher* watcher)
        : CPALForm(kAboutBoxFormID), m_mode(mode), m_inputPanel(watcher, this)
    {
    }

protected:
    void OnOpen() override;
    void OnUpdate() override;

private:
    u32 m_mode;
    CInputPanelRegistration m_inputPanel;
};

class CAboutBoxPpc : public CAboutBox {
public:
    CAboutBoxPpc(u32 mode, CInputPanelWatcher* watcher) : CAboutBox(mode, watcher), m_menuBar(this, 0) {}
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};

void ShowAboutBox(u32 mode, CInputPanelWatcher* watcher);
