/*
 * Builds the setting the text view tests run in and the doubles they drive it with. The fixture
 * brings up a window that paints nothing, a services object and a font factory of fixed widths; a
 * view is then made on them and wired to the test's formatter. While the view lays out text, it
 * gets style bytes and tag expansions from that formatter and character widths from the fonts, so
 * tests can work out positions by hand. Teardown undoes this from the view outwards, because the
 * objects hold raw pointers to one another.
 */
#include "TextViewTestSupport.h"

#include <cstring>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/system/MemBlock.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clock.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace textview_test {
namespace {

constexpr const char16_t* kPlainClass = u"TextViewTestPlain";

// Paints nothing, so that only the view changes the screen.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Claiming the erase as done keeps the default procedure from filling the background over
    // pixels a test compares.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        // The empty paint pair validates the update region; without it WM_PAINT would keep coming
        // back and the queue would not run idle.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The private destructor leaves Release as the one way to destroy a font. Widths depend on the
// family alone, so changing the size alters the glyphs drawn but not the measured width.
class FixedFont : public CFont {
public:
    FixedFont(FixedFontFactory* factory, i16 width) : m_factory(factory), m_width(width) {}
    CFontFactory* GetFactory() override { return m_factory; }
    bool Init(CFontIdAllocator*) override { return true; }
    void Release() override { delete this; }
    void Select(CUiServices*, const FontSpec* spec) override
    {
        // Each request is kept in the factory, which outlives the font, so a test can read the
        // specs afterwards.
        m_factory->selected.push_back(*spec);
        FntSetFont(spec->sizeIndex >= 2 ? 2 : 0);
    }
    i16 CharWidth(CUiServices*, char) override { return m_width; }
    i16 CharsWidth(CUiServices*, const char*, i16 len) override { return static_cast<i16>(m_width * len); }
    void DrawChars(CUiServices*, const char* text, i16 len, i16 x, i16 y) override { WinDrawChars(text, len, x, y); }

private:
    ~FixedFont() override = default;
    FixedFontFactory* m_factory;
    i16 m_width;
};

}  // namespace

CFont* FixedFontFactory::CreateFont(u32 key)
{
    if (FontKeyVariant(key) != 0)
        return nullptr;
    // A key's family is the font id less one: id 2 arrives here as family 1. Null declines the
    // key.
    if (FontKeyFamily(key) == kNarrowFontId - 1)
        return new FixedFont(this, kNarrowWidth);
    if (FontKeyFamily(key) == kWideFontId - 1)
        return new FixedFont(this, kWideWidth);
    return nullptr;
}

// memcpy, because fields such as the 32-bit value at offset 6 are not aligned for their type.
void StyleRecord::Put16(int offset, u16 v) { std::memcpy(bytes + offset, &v, 2); }
void StyleRecord::Put32(int offset, u32 v) { std::memcpy(bytes + offset, &v, 4); }

// Setters can be chained in any order: each writes its own bytes, and those they share, such as
// the word at 2, get the same 1 from each. Here a 1 at 4 marks the colour that follows at 6.
StyleRecord& StyleRecord::TextColour(u32 rgb)
{
    Put16(2, 1);
    Put16(4, 1);
    Put32(6, rgb);
    return *this;
}
StyleRecord& StyleRecord::BackColour(u32 rgb)
{
    Put16(2, 1);
    Put16(10, 1);
    Put32(12, rgb);
    return *this;
}
StyleRecord& StyleRecord::Font(u16 fontId, u16 sizeStep, u16 flags)
{
    Put16(2, 1);
    Put16(16, 1);
    Put16(18, fontId);
    Put16(20, sizeStep);
    Put16(22, flags);
    return *this;
}
StyleRecord& StyleRecord::Rise(std::int8_t rise)
{
    Put16(2, 1);
    bytes[24] = 1;
    // The cast keeps the bit pattern: a rise of -3 is stored as 0xFD.
    bytes[25] = static_cast<u8>(rise);
    return *this;
}
StyleRecord& StyleRecord::Line(u16 position, u16 lineStyle, u32 colour, u8 wordsOnly)
{
    Put16(2, 1);
    Put16(26, 1);
    Put16(28, position);
    bytes[30] = 1;
    bytes[31] = wordsOnly;
    Put16(32, lineStyle);
    Put16(34, 1);
    Put32(36, colour);
    return *this;
}
StyleRecord& StyleRecord::ParaColour(u32 rgb)
{
    Put16(42, 1);
    Put16(44, 1);
    Put32(46, rgb);
    return *this;
}
StyleRecord& StyleRecord::BreaksAsSpaces(u8 on)
{
    Put16(42, 1);
    bytes[50] = 1;
    bytes[51] = on;
    return *this;
}
StyleRecord& StyleRecord::ParaValues(i16 a, i16 b)
{
    Put16(52, 1);
    Put16(54, 1);
    Put16(56, static_cast<u16>(a));
    Put16(58, 1);
    Put16(60, static_cast<u16>(b));
    return *this;
}
// Unlike the other paragraph values, the alignment has no 1 written ahead of it.
StyleRecord& StyleRecord::Align(u16 alignment)
{
    Put16(62, alignment);
    return *this;
}
StyleRecord& StyleRecord::Margins(i16 left, i16 right, i16 first)
{
    Put16(64, 1);
    Put16(66, 1);
    Put16(68, static_cast<u16>(left));
    Put16(70, 1);
    Put16(72, static_cast<u16>(right));
    Put16(74, 1);
    Put16(76, static_cast<u16>(first));
    return *this;
}
StyleRecord& StyleRecord::Hidden(u8 on)
{
    bytes[0] = 1;
    bytes[1] = on;
    return *this;
}

StyleRecord& StyleRecord::RunFlags(u16 flags, u16 language)
{
    Put16(78, flags);
    Put16(80, language);
    return *this;
}

// The length comes from the string, not from a terminator, so markup with NUL bytes inside is
// copied whole.
void* TextBlock(const std::string& bytes)
{
    auto* block = static_cast<char*>(MemBlockNew(static_cast<u32>(bytes.size() + 1)));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

void* TestFormatter::ExpandTag(const u8* tag, u16* outConsumed, u16*, u16)
{
    ++expandCalls;
    // A null tag asks for the starting text; outConsumed is left untouched then.
    if (!tag)
        return initialText.empty() ? nullptr : TextBlock(initialText);
    if (*tag == 'x') {
        // With a count of 3, the arguments are tag[2] to tag[4] and 5 bytes are claimed: letter,
        // count and arguments. The originals are saved before NULs are replaced.
        const u8 n = tag[1];
        std::string args(reinterpret_cast<const char*>(tag + 2), n);
        countedArguments.push_back(args);
        for (char& c : args)
            if (c == 0)
                c = '_';
        *outConsumed = static_cast<u16>(2 + n);
        void* block = MemBlockNew(n);
        std::memcpy(block, args.data(), n);
        return block;
    }
    auto found = expansions.find(*tag);
    // An unknown letter claims just itself and expands to nothing.
    if (found == expansions.end()) {
        *outConsumed = 1;
        return nullptr;
    }
    *outConsumed = found->second.consumed;
    const std::string& text = found->second.text;
    void* block = MemBlockNew(static_cast<u32>(text.size()));
    std::memcpy(block, text.data(), text.size());
    return block;
}

// The font class is written only when the test set one, whether or not a style exists. The
// returned pointer refers to the map's own record, so it holds until that entry is erased.
const u8* TestFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    if (auto fontClass = fontClasses.find(letter); fontClass != fontClasses.end())
        *outFontClass = fontClass->second;
    auto found = styles.find(letter);
    return found == styles.end() ? nullptr : found->second.bytes;
}

// The base is constructed before the region member, so the adaptor can only be attached in the
// body.
TestTextView::TestTextView(CPALForm* form, CUiServices** ui, PalRect bounds, u16 scrollBarID)
    : CTextView(form, 7, scrollBarID, 10), region(form, bounds.x, bounds.y, bounds.width, bounds.height)
{
    m_ppUiServices = ui;
    SetAdaptor(&region);
}

std::string TextOf(const CTextView& view)
{
    return view.Text() ? std::string(reinterpret_cast<const char*>(view.Text()), view.TextCount()) : std::string();
}

std::string ShownWords(const CTextView& view)
{
    std::string out;
    const u8* p = view.Text();
    const u8* end = p + view.TextCount();
    for (;;) {
        MarkupToken t;
        const u8* start = p;
        p = TokenizeMarkup(p, end, &t);
        if (t.kind == kMarkupEnd)
            return out;
        if (t.kind == kMarkupParagraphBreak)
            out += '|';
        if (t.kind == kMarkupLineBreak)
            out += '/';
        if (t.kind == kMarkupText) {
            // Looks at the raw byte where the token began; a space there adds one space, except at
            // the very start of the result.
            if (!out.empty() && *start == ' ')
                out += ' ';
            out.append(reinterpret_cast<const char*>(t.text), t.length);
        }
    }
}

void TextViewTest::SetUp()
{
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    host::gdi::ResizeScreen(240, 320);
    // The class is registered once per process, while the window is created anew for each test.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = kPlainClass;
        RegisterClassW(&wc);
        registered = true;
    }
    window = CreateWindowExW(0, kPlainClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    ResetDrawStateForTesting();
    WinSetDrawWindow(window);
    ui = CUiServices::Create();
    ASSERT_TRUE(ui);
    fonts = new FixedFontFactory;
    ui->FontManager().AddFactory(fonts);
    FntSetFont(0);
    smallHeight = FntLineHeight();
    FntSetFont(2);
    largeHeight = FntLineHeight();
    form = std::make_unique<CPALForm>(1000);
    // The base style sets size step 2 (the small font), so the tests' lines are standard font 0's.
    formatter.styles['0'] = StyleRecord{}.Font(kNarrowFontId, 2).TextColour(0x000000);
}

void TextViewTest::TearDown()
{
    // The view goes first, as it points to the form, the services and the formatter. The factory
    // is deleted after the services, since fonts keep a raw pointer to it.
    view.reset();
    form.reset();
    ui->FontManager().RemoveFactory(fonts);
    delete ui;
    delete fonts;
    ResetDrawStateForTesting();
    host::win::ResetWindowManager();
    host::sys::UseRealClock();
}

// A second call destroys the earlier view, so references returned before it must no longer be
// used.
TestTextView& TextViewTest::MakeView(i16 width, i16 height, u16 scrollBarID)
{
    view = std::make_unique<TestTextView>(form.get(), &ui, PalRect{0, 0, width, height}, scrollBarID);
    view->Update();
    view->SetFormatter(&formatter);
    return *view;
}

// Drops the top byte so that only the 24 colour bits are compared.
u32 TextViewTest::Pixel(int x, int y) { return host::gdi::Screen().At(x, y) & 0xFFFFFF; }

}  // namespace textview_test
