// Fuzz target: markup from outside laid out and drawn by a text view with the morphology
// decorator, whose rules match codes by a first letter and give a style, both from the
// input; the decorator must read only inside the text, whatever follows a word.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/DecoratorHost.h"
#include "content/formatters/MorphologyDecorator.h"
#include "content/formatters/MorphologyRules.h"
#include "host/gdi/Surface.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

CUiServices* g_ui = nullptr;
CPALForm* g_form = nullptr;

// Plain text in the standard font; 'l' hides its run, as the morphology codes are.
class HiddenCodesFormatter : public CTextFormatter {
public:
    HiddenCodesFormatter()
    {
        const std::uint16_t one = 1;
        std::memcpy(m_plain + 2, &one, 2);
        std::memcpy(m_plain + 16, &one, 2);
        std::memcpy(m_plain + 18, &one, 2);
        m_hidden[0] = 1;
        m_hidden[1] = 1;
    }
    void* ExpandTag(const std::uint8_t*, std::uint16_t*, std::uint16_t*, std::uint16_t) override { return nullptr; }
    const std::uint8_t* StyleForLetter(std::uint8_t letter, std::uint16_t*, std::uint16_t) override
    {
        return letter == 'l' ? m_hidden : m_plain;
    }
    LocationRecord* LinkAt(CTextView*, std::uint32_t*) override { return nullptr; }

private:
    std::uint8_t m_plain[82] = {};
    std::uint8_t m_hidden[82] = {};
};

// Codes beginning with one of two letters match, with a style taken from the input.
class InputRules : public MorphologyRules, public CDecoratorHost {
public:
    std::uint8_t MatchTag(const char* code, HighlightStyle* io) override
    {
        if (code[0] != first && code[0] != second)
            return 0;
        *io = code[0] == first ? a : b;
        return 1;
    }
    // Answers that take nothing from the word may be kept by their codes.
    std::uint32_t AnswersStamp() const override { return stamp; }
    bool IsGreekHighlightingOn() const override { return true; }
    MorphologyRules* GetGreekRules() const override { return const_cast<InputRules*>(this); }

    char first = 'N', second = 'V';
    HighlightStyle a, b;
    std::uint32_t stamp = 0;
};

class FuzzTextView : public CTextView {
public:
    explicit FuzzTextView(std::int16_t width) : CTextView(g_form, 1, 0, 10), m_region(g_form, 0, 0, width, 200)
    {
        m_ppUiServices = &g_ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};

HighlightStyle StyleFrom(const std::uint8_t* p)
{
    HighlightStyle style;
    style.lineKind = p[0] % 6;
    style.blend = p[1] & 1;
    style.textColourPresent = p[1] & 2;
    style.backgroundPresent = p[1] & 4;
    style.lineColourPresent = p[1] & 8;
    style.textColour = 0x0000FFu * p[2];
    style.backgroundColour = 0x00FF00u * (p[2] >> 4);
    style.lineColour = 0xFF0000u;
    style.flags = p[3];
    return style;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::win::ResetWindowManager();
    host::gdi::ResizeScreen(240, 320);
    WNDCLASSW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DecoratorFuzz";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"DecoratorFuzz", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    WinSetDrawWindow(window);
    g_ui = CUiServices::Create();
    g_form = new CPALForm(1);
    if (!g_ui) {
        std::fprintf(stderr, "decorator fuzzer: no UI services\n");
        std::abort();
    }
    return 0;
}

// Input: byte 0 view width (odd: the decorator may keep its answers), bytes 1 and 2 the
// rules' letters, bytes 3..10 their styles, then the markup.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 11)
        return 0;
    InputRules rules;
    rules.first = static_cast<char>(data[1]);
    rules.second = static_cast<char>(data[2]);
    rules.a = StyleFrom(data + 3);
    rules.b = StyleFrom(data + 7);
    rules.stamp = data[0] & 1;
    g_pDecoratorHost = &rules;

    HiddenCodesFormatter formatter;
    CMorphologyDecorator morphology;
    FuzzTextView view(static_cast<std::int16_t>(data[0]));
    view.Update();
    view.SetFormatter(&formatter);
    view.AddListener(&morphology);
    const std::size_t markupSize = size - 11 < kTextViewMaxBytes ? size - 11 : kTextViewMaxBytes;
    // The block as it came, without a NUL of its own.
    void* block = MemBlockNew(static_cast<std::uint32_t>(markupSize));
    if (markupSize)
        std::memcpy(block, data + 11, markupSize);
    if (!view.SetText(block))
        MemBlockFree(block);
    view.LayoutAll();
    view.Draw();
    g_pDecoratorHost = nullptr;
    return 0;
}
