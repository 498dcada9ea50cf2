// The dialog template reader over compiled dialogs and hand-made broken templates, and
// the conversion of dialog units to pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/res/DialogTemplate.h"
#include "host/res/Resources.h"
#include "host/win/WinConstants.h"
#include "resources/test/test_ids.h"

namespace {

using host::res::DialogItem;
using host::res::DialogTemplate;

// Returns a copy of exactly the resource's size, or an empty vector when there is no data.
std::vector<unsigned char> DialogBytes(LPCWSTR name)
{
    HRSRC found = FindResourceW(HMODULE(), name, RT_DIALOG());
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(HMODULE(), found)));
    return data ? std::vector<unsigned char>(data, data + SizeofResource(HMODULE(), found)) : std::vector<unsigned char>{};
}

// Uses EXPECT because googletest's ASSERT macros need a function returning void. After a failed
// parse the caller still gets the object and its own checks go on.
DialogTemplate Parsed(LPCWSTR name)
{
    std::vector<unsigned char> bytes = DialogBytes(name);
    DialogTemplate parsed;
    EXPECT_TRUE(host::res::ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
    return parsed;
}

// Style bits shared by the controls expected below, so each row shows just what its control adds.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST(DialogTemplate, PixelDialogControlsMatchTheScript)
{
    DialogTemplate t = Parsed(MAKEINTRESOURCEW(IDD_PIXELS));
    EXPECT_EQ(t.style, WS_POPUP | WS_VISIBLE | DS_CENTER);
    EXPECT_EQ(t.exStyle, WS_EX_CONTROLPARENT);
    EXPECT_EQ(t.title, u"Pixels");
    EXPECT_TRUE(t.className.empty());
    EXPECT_FALSE(t.menu.IsOrdinal());
    EXPECT_EQ(t.pointSize, 0);
    // Comparing the four numbers as one vector makes a failure print the whole rectangle.
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{0, 0, 240, 294}));

    struct Expected {
        std::u16string className;
        WORD id;
        DWORD style;
        std::vector<int> rect;
        std::u16string title;
    };
    // Rows stand in the order of the template's items, as the loop pairs them by index. 0xFFFF is
    // -1 in a WORD, the customary id for a control that is not looked up.
    const Expected expected[] = {
        {u"STATIC", IDC_LABEL, kChild | SS_LEFT | WS_GROUP, {4, 6, 40, 12}, u"Name:"},
        // NOT clears the default border.
        {u"EDIT", IDC_NAME, kChild | WS_TABSTOP | 0x0080 /* ES_AUTOHSCROLL */, {48, 4, 188, 16}, u""},
        {u"STATIC", IDC_PICTURE, kChild | SS_BITMAP, {4, 30, 8, 8}, u""},
        {u"msctls_trackbar32", IDC_SLIDER, kChild | 0x0001 /* TBS_AUTOTICKS */ | WS_TABSTOP, {4, 50, 232, 20}, u""},
        {u"BUTTON", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 260, 50, 20}, u"OK"},
        {u"BUTTON", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, {130, 260, 50, 20}, u"Cancel"},
        {u"BUTTON", IDM_WRAP, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, {4, 80, 60, 12}, u"Wrap"},
        {u"BUTTON", 1020, kChild | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, {4, 96, 60, 12}, u"One"},
        {u"BUTTON", 0xFFFF, kChild | BS_GROUPBOX, {2, 120, 236, 60}, u"Group"},
        {u"COMBOBOX", 1021, kChild | 0x0003 /* CBS_DROPDOWNLIST */ | WS_TABSTOP | WS_VSCROLL, {4, 190, 100, 60}, u""},
        {u"LISTBOX", 1022, kChild | 0x0001 /* LBS_NOTIFY */ | WS_BORDER, {110, 190, 100, 60}, u""},
        {u"SCROLLBAR", 1023, kChild | SBS_HORZ, {4, 240, 200, 10}, u""},
        {u"STATIC", 0xFFFF, kChild | SS_RIGHT | WS_GROUP, {0, 0, 1, 1}, u"r"},
        {u"STATIC", 0xFFFF, kChild | SS_CENTER | WS_GROUP, {0, 0, 1, 1}, u"c"},
        {u"BUTTON", 1024, kChild | BS_CHECKBOX | WS_TABSTOP, {0, 0, 1, 1}, u"k"},
    };
    // Fatal on purpose: the loop runs to `items.size()` and would read past `expected` if the
    // parser returned more items.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        const DialogItem& item = t.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.className, expected[i].className);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}), expected[i].rect);
        EXPECT_EQ(item.title, expected[i].title);
        EXPECT_TRUE(item.creationData.empty());
    }
    // The picture's title is a resource number, not text, which is why its row above has an empty
    // title. An ordinal of 0, as for the label, goes with a text title.
    EXPECT_EQ(t.items[2].titleOrdinal, IDB_PATTERN);
    EXPECT_EQ(t.items[0].titleOrdinal, 0);
    EXPECT_EQ(t.items[3].exStyle, WS_EX_CLIENTEDGE);

    // Without a font the coordinates are pixels already.
    host::res::ToPixels(&t);
    EXPECT_EQ((std::vector<int>{t.cx, t.cy, t.items[1].x, t.items[1].cx}), (std::vector<int>{240, 294, 48, 188}));
}

// This template carries a font, so its coordinates are in dialog units: the raw header is checked
// first, then the pixels after conversion.
TEST(DialogTemplate, FontDialogIsInDialogUnits)
{
    DialogTemplate t = Parsed(u"CUSTOMALERTDIALOGFORM");
    EXPECT_EQ(t.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.faceName, u"MS Sans Serif");
    EXPECT_EQ(t.title, u"Alert \"quoted\"");
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].className, u"STATIC");
    EXPECT_EQ(t.items[0].style, kChild | SS_CENTER | WS_GROUP);

    // 6 x 13 pixels per 4 x 8 units.
    host::res::ToPixels(&t);
    // Horizontal units are multiplied by 6/4 and vertical ones by 13/8: a width of 160 units gives
    // 240 pixels and a height of 80 gives 130.
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{15, 32, 240, 130}));
    const DialogItem& ok = t.items[1];
    // Fractions are dropped: 55 units across is 82.5 and becomes 82, and 14 units of height is
    // 22.75 and becomes 22.
    EXPECT_EQ((std::vector<int>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<int>{82, 91, 75, 22}));
}

TEST(DialogTemplate, DefaultStyleAndEmptyDialog)
{
    DialogTemplate t = Parsed(MAKEINTRESOURCEW(IDD_UNITS));
    EXPECT_EQ(t.style, WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT);
    // A dialog without controls is a valid template, not a parse failure.
    EXPECT_TRUE(t.items.empty());
    // The last two arguments are a size, while the result holds edges. Left is -4 x 6/4 = -6 and
    // right is -6 + 150 = 144; top is 13 and bottom is 13 + 81.25, cut to 94.
    RECT r = host::res::DialogUnitsToPixels(host::res::BaseUnitsOf(t), -4, 8, 100, 50);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{-6, 13, 144, 94}));
}

// Every cut of a whole template is short somewhere: none may parse, and none may read
// past its end (the sanitizers watch the copy's bounds).
TEST(DialogTemplate, EveryTruncationOfACompiledTemplateIsRefused)
{
    for (LPCWSTR name : {MAKEINTRESOURCEW(IDD_PIXELS), static_cast<LPCWSTR>(u"CUSTOMALERTDIALOGFORM")}) {
        std::vector<unsigned char> whole = DialogBytes(name);
        // An empty template would leave the loop below without a single cut, and the test would
        // pass having checked nothing.
        ASSERT_FALSE(whole.empty());
        // Starts at 0, so a template of no bytes is tried too, and stops one byte short of the
        // whole.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            DialogTemplate parsed;
            EXPECT_FALSE(host::res::ParseDialogTemplate(cut.data(), cut.size(), &parsed)) << size;
        }
    }
}

// Little-endian words of a template with one item, to be broken one field at a time.
std::vector<unsigned char> Words(std::initializer_list<unsigned> words)
{
    std::vector<unsigned char> bytes;
    for (unsigned w : words) {
        // The low byte goes first, so 0x5000 becomes 00 50. Bits above the sixteenth are lost.
        bytes.push_back(static_cast<unsigned char>(w));
        bytes.push_back(static_cast<unsigned char>(w >> 8));
    }
    return bytes;
}

// First proves that the unbroken template parses, so that the cases made from it are refused for
// their own damage and not for a slip in the shared bytes.
TEST(DialogTemplate, MalformedTemplatesAreRefused)
{
    // style (2 words), exStyle (2), count, x, y, cx, cy, menu, class, title 0;
    // item at offset 24: style (2), exStyle (2), x, y, cx, cy, id, class, title, creation size.
    auto header = [](unsigned count, unsigned styleLow, unsigned styleHigh) {
        // Twelve words make 24 bytes, a multiple of 4, so the item that follows is aligned without
        // padding. The last three zeros mean no menu, no class and an empty title.
        return std::vector<unsigned>{styleLow, styleHigh, 0, 0, count, 0, 0, 10, 10, 0, 0, 0};
    };
    auto withItem = [&](std::vector<unsigned> item, unsigned count = 1) {
        // The style has no DS_SETFONT bit, so no font fields stand between the title and the item.
        // `count` is written as given and may promise more items than follow.
        std::vector<unsigned> words = header(count, 0, 0x5000);
        words.insert(words.end(), item.begin(), item.end());
        std::vector<unsigned char> bytes;
        for (unsigned w : words) {
            auto two = Words({w});
            bytes.insert(bytes.end(), two.begin(), two.end());
        }
        return bytes;
    };
    // 0xFFFF announces a class atom and 0x0080 is the one for BUTTON; then come the title "A" with
    // its 0 and a creation size of 0. The edits below rely on these places: index 9 is the marker,
    // 10 the atom and the last word the creation size.
    const std::vector<unsigned> good = {0, 0x5000, 0, 0, 1, 2, 3, 4, 7, 0xFFFF, 0x0080, 'A', 0, 0};
    DialogTemplate parsed;
    std::vector<unsigned char> fine = withItem(good);
    ASSERT_TRUE(host::res::ParseDialogTemplate(fine.data(), fine.size(), &parsed));
    EXPECT_EQ(parsed.items[0].className, u"BUTTON");
    EXPECT_EQ(parsed.items[0].title, u"A");

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned> unknownAtom = good;
    // The system classes have atoms 0x0080 to 0x0085, so this is the first value past them.
    unknownAtom[10] = 0x0086;
    std::vector<unsigned> emptyClass = good;
    // A 0 in place of the marker reads as a class name that ends at once. The atom is then erased
    // so that the title still follows directly.
    emptyClass[9] = 0;
    emptyClass.erase(emptyClass.begin() + 10);
    std::vector<unsigned> creationPastEnd = good;
    creationPastEnd.back() = 4;
    creationPastEnd.push_back(0);  // 2 of the 4 bytes
    // Both the title's closing 0 and the creation size are absent, so a reader looking for the end
    // of the text meets the end of the data.
    std::vector<unsigned> unendedTitle = {0, 0x5000, 0, 0, 1, 2, 3, 4, 7, 0xFFFF, 0x0080, 'A', 'B'};
    // A first word of 1 followed by 0xFFFF marks the extended dialog format, whose fields are laid
    // out differently.
    std::vector<unsigned char> extended = Words({1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The two count cases hold one item but announce 2 and 65535, so the parser has to stop at the
    // end of the data. In the last case 0x40 is DS_SETFONT, which calls for a point size and a
    // face name, and only the size 8 is there.
    const Case cases[] = {
        {"unknown class atom", withItem(unknownAtom)},
        {"empty class name", withItem(emptyClass)},
        {"creation data past the end", withItem(creationPastEnd)},
        {"title without its 0", withItem(unendedTitle)},
        {"more items than bytes", withItem(good, 2)},
        {"huge item count", withItem(good, 0xFFFF)},
        {"extended template", extended},
        {"dialog title without its 0", Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T'})},
        {"font without a face", Words({0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(host::res::ParseDialogTemplate(c.bytes.data(), c.bytes.size(), &parsed)) << c.what;
    // A null pointer must be refused even though the size claims 100 bytes.
    EXPECT_FALSE(host::res::ParseDialogTemplate(nullptr, 100, &parsed));
}

}  // namespace
