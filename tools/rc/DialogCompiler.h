// A dialog as the script describes it, and its encoding as the platform's binary dialog
// template (DLGTEMPLATE followed by DWORD-aligned DLGITEMTEMPLATEs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"

namespace rc {

struct ControlSpec {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint16_t classAtom = 0;  // a predefined class (0x0080 button ... 0x0085 combo box); 0: by name
    std::u16string className;
    bool titleIsOrdinal = false;  // e.g. the resource id of a static's picture
    std::uint16_t titleOrdinal = 0;
    std::u16string title;
};

struct DialogSpec {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool hasMenu = false;
    ResourceId menu;
    std::u16string className;
    std::u16string caption;
    bool hasFont = false;  // also sets DS_SETFONT; the coordinates are then dialog units
    std::uint16_t pointSize = 0;
    std::u16string faceName;
    std::vector<ControlSpec> controls;
};

std::vector<std::uint8_t> EncodeDialogTemplate(const DialogSpec& dialog);

// The atom of a predefined class name ("BUTTON", "edit", ...), or 0.
std::uint16_t PredefinedClassAtom(const std::u16string& className);

}  // namespace rc
