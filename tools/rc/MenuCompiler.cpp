// Encoding of menu templates.
#include "tools/rc/MenuCompiler.h"

#include "tools/rc/ByteWriter.h"

namespace rc {
namespace {

// Flattens a menu tree into template bytes, depth first. EncodeMenuTemplate writes the header and
// EncodeLevel calls itself for each popup, so a popup's items directly follow its text.
constexpr std::uint16_t kPopup = 0x0010;  // MF_POPUP
constexpr std::uint16_t kEnd = 0x0080;    // MF_END

void EncodeLevel(ByteWriter& out, const std::vector<MenuNode>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuNode& item = items[i];
        std::uint16_t flags = item.flags;
        if (item.isPopup)
            flags |= kPopup;
        // This flag is the sole mark of where a level stops, so an empty level would have none;
        // the script parser refuses empty menus and popups.
        if (i + 1 == items.size())
            flags |= kEnd;
        out.U16le(flags);
        // A popup has no id WORD; a reader knows this from its popup flag.
        if (!item.isPopup)
            out.U16le(item.id);
        out.Utf16z(item.text);
        if (item.isPopup)
            EncodeLevel(out, item.items);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeMenuTemplate(const std::vector<MenuNode>& items)
{
    ByteWriter out;
    out.U16le(0);  // version
    out.U16le(0);  // header size
    EncodeLevel(out, items);
    return out.Take();
}

bool MenuOptionFlag(const std::string& name, std::uint16_t* flag)
{
    struct Option {
        const char* name;
        std::uint16_t flag;
    };
    static const Option kOptions[] = {{"GRAYED", 0x0001},       {"INACTIVE", 0x0002},  {"CHECKED", 0x0008},
                                      {"MENUBARBREAK", 0x0020}, {"MENUBREAK", 0x0040}, {"HELP", 0x4000}};
    // The match is exact and case-sensitive, and `flag` is left untouched when nothing matches.
    for (const Option& option : kOptions) {
        if (name == option.name) {
            *flag = option.flag;
            return true;
        }
    }
    return false;
}

}  // namespace rc
