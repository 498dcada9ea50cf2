// Fuzz target: markup from outside laid out and drawn by a text view whose formatter
// answers tags and style letters from the same input; the text must stay within its
// limit and every line inside the text, and scrolling and hit tests read only inside it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/TextView.h"
#include "host/gdi/Surface.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

CUiServices* g_ui = nullptr;
CPALForm* g_form = nullptr;

void Fail(const char* what)
{
    std::fprintf(stderr, "text view fuzzer: %s\n", what);
    std::abort();
}

// Input layout: byte 0 view width, byte 1 view height, byte 2 text size, then a pool of
// style and expansion bytes of (byte 3) x 16 bytes, then the markup.
class PoolFormatter : public CTextFormatter {
public:
    std::vector<std::uint8_t> pool;

    void* ExpandTag(const std::uint8_t* tag, std::uint16_t* outConsumed, std::uint16_t* ioEstimate,
                    std::uint16_t textPos) override
    {
        if (!tag || pool.empty())
            return nullptr;
        // The claimed count may pass the text: the view must not believe it.
        *outConsumed = static_cast<std::uint16_t>(tag[0] % 9);
        *ioEstimate = static_cast<std::uint16_t>(textPos);
        const std::size_t start = (tag[0] * 7u) % pool.size();
        std::size_t n = pool.size() - start;
        if (tag[0] & 0x80)
            n *= 64;  // large expansions reach the limit
        auto* block = static_cast<std::uint8_t*>(MemBlockNew(static_cast<std::uint32_t>(n)));
        for (std::size_t i = 0; i < n; ++i)
            block[i] = pool[start + i % (pool.size() - start)];
        return block;
    }

    const std::uint8_t* StyleForLetter(std::uint8_t letter, std::uint16_t* outFontClass, std::uint16_t) override
    {
        if (pool.empty() || letter % 3 == 0)
            return nullptr;
        std::memset(m_style, 0, sizeof m_style);
        const std::size_t start = (letter * 13u) % pool.size();
        for (std::size_t i = 0; i < sizeof m_style && start + i < pool.size(); ++i)
            m_style[i] = pool[start + i];
        *outFontClass = m_style[0];
        return m_style;
    }

    LocationRecord* LinkAt(CTextView*, std::uint32_t*) override { return nullptr; }

private:
    std::uint8_t m_style[82];
};

class FuzzTextView : public CTextView {
public:
    FuzzTextView(std::int16_t width, std::int16_t height)
        : CTextView(g_form, 1, 0, 10), m_region(g_form, 0, 0, width, height)
    {
        m_ppUiServices = &g_ui;
        SetAdaptor(&m_region);
    }

private:
    CRegionAdaptor m_region;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::win::ResetWindowManager();
    host::gdi::ResizeScreen(240, 320);
    WNDCLASSW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TextViewFuzz";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"TextViewFuzz", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    WinSetDrawWindow(window);
    g_ui = CUiServices::Create();
    g_form = new CPALForm(1);
    if (!g_ui)
        Fail("no UI services");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t poolSize = std::min<std::size_t>(data[3] * 16u, size - 4);
    PoolFormatter formatter;
    formatter.pool.assign(data + 4, data + 4 + poolSize);
    const std::uint8_t* markup = data + 4 + poolSize;
    const std::size_t markupSize = std::min<std::size_t>(size - 4 - poolSize, kTextViewMaxBytes);

    FuzzTextView view(static_cast<std::int16_t>(data[0] - 16), data[1]);
    view.Update();
    view.SetFormatter(&formatter);
    view.SetTextSize(data[2] % 3);
    // The block as it came, without a NUL of its own.
    void* block = MemBlockNew(static_cast<std::uint32_t>(markupSize));
    if (markupSize)
        std::memcpy(block, markup, markupSize);
    if (!view.SetText(block))
        MemBlockFree(block);
    view.LayoutAll();
    view.Draw();
    std::uint16_t height = 0, needed = 0;
    view.FitsInHeight(data[1], &height, &needed);
    view.GetLineCount();
    if (view.TextCount() > kTextViewMaxBytes)
        Fail("text past its limit");
    for (const TextLine& line : view.Lines())
        if (static_cast<std::uint32_t>(line.offset) + line.length > view.TextCount())
            Fail("line outside the text");
    // Scrolling and hit tests over the laid-out text.
    view.ScrollBy(static_cast<std::int16_t>(data[2] % 7 - 3));
    std::uint16_t offset = 0, chars = 0;
    std::int16_t rect[4];
    view.HitTest(static_cast<std::uint32_t>(data[0] % 64) | static_cast<std::uint32_t>(data[1] % 64) << 16, &offset,
                 rect, &chars);
    char word[16];
    view.GetWordAt(offset, word, sizeof word);
    std::uint8_t* words = nullptr;
    if (view.ExtractWordAt(offset, data[2] % 4, &words))
        MemBlockFree(words);
    std::uint16_t anchor;
    view.TrimScrolledText(static_cast<std::uint16_t>(data[2]), 0, &anchor);
    view.Draw();
    return 0;
}
