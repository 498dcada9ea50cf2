// Reading of binary dialog templates and the dialog-unit conversion.
#include "host/res/DialogTemplate.h"

#include <cstring>

namespace host::res {
namespace {

// Turns the bytes of a dialog template into a DialogTemplate and scales its coordinates to pixels.
// One TemplateReader moves forward through the bytes, so fields must be read in the order they are
// stored. ParseDialogTemplate reads the header, the names and the optional font, then hands the
// same reader to ParseItem for each control; the first variable part that cannot be read ends the
// parse with false. ToPixels is a separate step on a parsed template.
constexpr WORD kOrdinalMarker = 0xFFFF;
constexpr DWORD kSetFontStyle = 0x40;  // DS_SETFONT
constexpr std::size_t kDialogHeaderSize = 18;
// Two DWORDs, four SHORTs and the id: 4 + 4 + 8 + 2 = 18 bytes, before the item's class, title and
// creation data.
constexpr std::size_t kItemHeaderSize = 18;

// A cursor over the template that refuses every read past its end.
class TemplateReader {
public:
    TemplateReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Word(WORD* out) { return Bytes(out, 2); }
    bool Dword(DWORD* out) { return Bytes(out, 4); }
    bool Short(SHORT* out) { return Bytes(out, 2); }

    bool Bytes(void* out, std::size_t count)
    {
        // m_offset never passes m_size, so the subtraction cannot wrap. Adding count to m_offset
        // instead could overflow. A refused read leaves the cursor and `out` as they were.
        if (count > m_size - m_offset)
            return false;
        std::memcpy(out, m_data + m_offset, count);
        m_offset += count;
        return true;
    }

    // A 0-ended UTF-16 string whose first unit `first` is already read.
    bool StringFrom(WORD first, std::u16string* out)
    {
        // The ending 0 is consumed but not stored. A first unit of 0 gives an empty string and
        // reads nothing more.
        out->clear();
        for (WORD unit = first; unit != 0;) {
            out->push_back(static_cast<char16_t>(unit));
            if (!Word(&unit))
                return false;
        }
        return true;
    }

    bool String(std::u16string* out)
    {
        WORD first = 0;
        return Word(&first) && StringFrom(first, out);
    }

    // A menu, class or title field: 0 for none, 0xFFFF and an ordinal, or a string.
    bool NameOrOrdinal(host::res::NameOrOrdinal* out)
    {
        WORD first = 0;
        if (!Word(&first))
            return false;
        // Both fields are cleared first, so that at most one of them is set afterwards and "none"
        // leaves both empty.
        out->ordinal = 0;
        out->text.clear();
        if (first == kOrdinalMarker)
            return Word(&out->ordinal);
        return StringFrom(first, &out->text);
    }

    // Items start on DWORD boundaries, counted from the template's start.
    bool AlignToDword()
    {
        // Offset 18 gives (4 - 2) % 4 = 2 bytes of padding. The outer % 4 turns the 4 of an
        // aligned offset such as 20 into 0.
        std::size_t padding = (4 - m_offset % 4) % 4;
        if (padding > m_size - m_offset)
            return false;
        m_offset += padding;
        return true;
    }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

bool ClassNameOfAtom(WORD atom, std::u16string* out)
{
    static const char16_t* const kNames[] = {u"BUTTON", u"EDIT", u"STATIC", u"LISTBOX", u"SCROLLBAR", u"COMBOBOX"};
    // The bounds match the six names: 0x0080 is index 0 and 0x0085 is index 5. An atom outside
    // them makes ParseItem fail.
    if (atom < 0x0080 || atom > 0x0085)
        return false;
    *out = kNames[atom - 0x0080];
    return true;
}

bool ParseItem(TemplateReader& reader, DialogItem* item)
{
    if (!reader.AlignToDword())
        return false;
    if (!reader.Dword(&item->style) || !reader.Dword(&item->exStyle) || !reader.Short(&item->x) ||
        !reader.Short(&item->y) || !reader.Short(&item->cx) || !reader.Short(&item->cy) || !reader.Word(&item->id))
        return false;
    host::res::NameOrOrdinal itemClass;
    if (!reader.NameOrOrdinal(&itemClass))
        return false;
    if (itemClass.IsOrdinal()) {
        if (!ClassNameOfAtom(itemClass.ordinal, &item->className))
            return false;
    } else {
        // A control needs a class, so an empty one fails the whole template, unlike an empty
        // title, which is accepted.
        if (itemClass.text.empty())
            return false;
        item->className = std::move(itemClass.text);
    }
    host::res::NameOrOrdinal title;
    if (!reader.NameOrOrdinal(&title))
        return false;
    item->titleOrdinal = title.ordinal;
    item->title = std::move(title.text);
    WORD creationSize = 0;
    if (!reader.Word(&creationSize))
        return false;
    // The size is a WORD, so this allocates at most 65535 bytes before Bytes checks that they are
    // there.
    item->creationData.resize(creationSize);
    return creationSize == 0 || reader.Bytes(item->creationData.data(), creationSize);
}

}  // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out)
{
    if (!data || !out || size < kDialogHeaderSize)
        return false;
    TemplateReader reader(static_cast<const unsigned char*>(data), size);
    *out = DialogTemplate();
    WORD itemCount = 0;
    // The results of these seven reads can be ignored: they take 4 + 4 + 2 + 4 * 2 = 18 bytes,
    // which the size check above has already ensured.
    reader.Dword(&out->style);
    reader.Dword(&out->exStyle);
    reader.Word(&itemCount);
    reader.Short(&out->x);
    reader.Short(&out->y);
    reader.Short(&out->cx);
    reader.Short(&out->cy);
    // The extended form starts with version 1 and the 0xFFFF signature.
    if (out->style == 0xFFFF0001u)
        return false;
    host::res::NameOrOrdinal dialogClass;
    if (!reader.NameOrOrdinal(&out->menu) || !reader.NameOrOrdinal(&dialogClass) || !reader.String(&out->title))
        return false;
    out->classOrdinal = dialogClass.ordinal;
    out->className = std::move(dialogClass.text);
    // Point size and face name are in the bytes only with this style bit. Reading them without it
    // would consume the start of the first item.
    if (out->style & kSetFontStyle) {
        if (!reader.Word(&out->pointSize) || !reader.String(&out->faceName))
            return false;
    }
    // Each item takes at least its header, so a count that the bytes cannot hold fails
    // here at the latest, without a long loop.
    if (itemCount > size / kItemHeaderSize)
        return false;
    out->items.resize(itemCount);
    for (DialogItem& item : out->items) {
        if (!ParseItem(reader, &item))
            return false;
    }
    return true;
}

DialogBaseUnits BaseUnitsOf(const DialogTemplate& dialogTemplate)
{
    // Base units of the 8-point sans font at 96 dpi: 6 pixels average width, 13 high.
    if (dialogTemplate.style & kSetFontStyle)
        return DialogBaseUnits{6, 13};
    return DialogBaseUnits{};
}

RECT DialogUnitsToPixels(const DialogBaseUnits& units, SHORT x, SHORT y, SHORT cx, SHORT cy)
{
    // Sizes are scaled apart from positions, so controls of equal size stay equal wherever they
    // stand. With units 6 x 13, x = 7 gives 42 / 4 = 10 and cx = 50 gives 75, so right is 85.
    // Divisions drop the fraction.
    RECT rect;
    rect.left = x * units.x / 4;
    rect.top = y * units.y / 8;
    rect.right = rect.left + cx * units.x / 4;
    rect.bottom = rect.top + cy * units.y / 8;
    return rect;
}

namespace {

// Serves both DialogTemplate and DialogItem, which share the names x, y, cx and cy.
template <typename Placed>
void PlaceInPixels(const DialogBaseUnits& units, Placed* placed)
{
    RECT rect = DialogUnitsToPixels(units, placed->x, placed->y, placed->cx, placed->cy);
    placed->x = static_cast<SHORT>(rect.left);
    placed->y = static_cast<SHORT>(rect.top);
    placed->cx = static_cast<SHORT>(rect.right - rect.left);
    placed->cy = static_cast<SHORT>(rect.bottom - rect.top);
}

}  // namespace

void ToPixels(DialogTemplate* dialogTemplate)
{
    // Items have no font of their own and use the dialog's units. The style bit stays set
    // afterwards, so a second call on a template with a font would scale it again.
    DialogBaseUnits units = BaseUnitsOf(*dialogTemplate);
    PlaceInPixels(units, dialogTemplate);
    for (DialogItem& item : dialogTemplate->items)
        PlaceInPixels(units, &item);
}

}  // namespace host::res
