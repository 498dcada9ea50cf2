// Encoding of dialog templates.
#include "tools/rc/DialogCompiler.h"

#include "tools/rc/ByteWriter.h"

namespace rc {
namespace {

// Writes a parsed dialog as a binary template: a fixed header, then menu, class, caption and
// optional font, then one record per control. Fields are appended strictly in layout order, since
// a reader finds each by the length of those before it. Names are either 0-ended UTF-16 text or a
// marker WORD followed by a number.
constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT
constexpr std::uint16_t kOrdinalMarker = 0xFFFF;

// Id 5 is written as FF FF 05 00.
void NameOrOrdinal(ByteWriter& out, const ResourceId& id)
{
    if (id.isString) {
        out.Utf16z(id.text);
    } else {
        out.U16le(kOrdinalMarker);
        out.U16le(id.number);
    }
}

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

// The atom is 0x0080 plus the position in the table, so the order of names matters: "edit" is at
// index 1 and gives 0x0081.
std::uint16_t PredefinedClassAtom(const std::u16string& className)
{
    static const char16_t* const kNames[] = {u"BUTTON", u"EDIT", u"STATIC", u"LISTBOX", u"SCROLLBAR", u"COMBOBOX"};
    std::u16string upper;
    for (char16_t c : className)
        upper.push_back(UpperAscii(c));
    for (std::uint16_t i = 0; i < 6; ++i) {
        if (upper == kNames[i])
            return static_cast<std::uint16_t>(0x0080 + i);
    }
    return 0;
}

std::vector<std::uint8_t> EncodeDialogTemplate(const DialogSpec& dialog)
{
    ByteWriter out;
    // The style bit and the font fields below must agree, because the bit tells a reader whether
    // those fields are present.
    out.U32le(dialog.hasFont ? dialog.style | kSetFont : dialog.style);
    out.U32le(dialog.exStyle);
    out.U16le(static_cast<std::uint16_t>(dialog.controls.size()));
    out.U16le(static_cast<std::uint16_t>(dialog.x));
    out.U16le(static_cast<std::uint16_t>(dialog.y));
    out.U16le(static_cast<std::uint16_t>(dialog.cx));
    out.U16le(static_cast<std::uint16_t>(dialog.cy));
    // Without a menu a single 0 WORD holds the place.
    if (dialog.hasMenu)
        NameOrOrdinal(out, dialog.menu);
    else
        out.U16le(0);
    out.Utf16z(dialog.className);
    out.Utf16z(dialog.caption);
    if (dialog.hasFont) {
        out.U16le(dialog.pointSize);
        out.Utf16z(dialog.faceName);
    }
    for (const ControlSpec& control : dialog.controls) {
        // Padding goes before each control, not after it, so the last record is left unpadded.
        out.AlignToDword();
        out.U32le(control.style);
        out.U32le(control.exStyle);
        out.U16le(static_cast<std::uint16_t>(control.x));
        out.U16le(static_cast<std::uint16_t>(control.y));
        out.U16le(static_cast<std::uint16_t>(control.cx));
        out.U16le(static_cast<std::uint16_t>(control.cy));
        out.U16le(control.id);
        if (control.classAtom) {
            out.U16le(kOrdinalMarker);
            out.U16le(control.classAtom);
        } else {
            out.Utf16z(control.className);
        }
        if (control.titleIsOrdinal) {
            out.U16le(kOrdinalMarker);
            out.U16le(control.titleOrdinal);
        } else {
            out.Utf16z(control.title);
        }
        out.U16le(0);  // no creation data
    }
    return out.Take();
}

}  // namespace rc
