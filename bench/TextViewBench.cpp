// Text view speed: a 60000-byte styled text laid out and drawn whole, a full 240 x 320
// screen laid out and drawn from scratch, and a move by one page; layout time against
// text length shows whether it grows linearly.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchScreen.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"

namespace {

// Base style: the default font in black, plain (flags set to 0, as the sheets do, so that
// a word after a bold one is plain again); 'b' bold, 'i' italic in red.
class BenchFormatter : public CTextFormatter {
public:
    BenchFormatter()
    {
        Style(m_base, 0x1000);
        Style(m_bold, 0x2002);
        Style(m_italic, 0x2001);
        const u32 red = 0xC00000;
        std::memcpy(m_italic + 6, &red, 4);
    }
    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    const u8* StyleForLetter(u8 letter, u16*, u16) override
    {
        switch (letter) {
        case '0': return m_base;
        case 'b': return m_bold;
        case 'i': return m_italic;
        default: return nullptr;
        }
    }
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

private:
    static void Put16(u8* style, int offset, u16 v) { std::memcpy(style + offset, &v, 2); }
    static void Style(u8* style, u16 fontFlags)
    {
        Put16(style, 2, 1);   // character group
        Put16(style, 4, 1);   // text colour (black)
        Put16(style, 16, 1);  // font group
        Put16(style, 18, 1);  // default family
        Put16(style, 22, fontFlags);
    }
    u8 m_base[82] = {};
    u8 m_bold[82] = {};
    u8 m_italic[82] = {};
};

struct Scene {
    CPALForm* form = TheBenchScreen().form;
    CUiServices* ui = TheBenchScreen().ui;
    BenchFormatter formatter;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Verse-like markup of about `bytes` bytes with a styled word now and then.
std::string Markup(std::size_t bytes)
{
    const std::string verse = "And God said, Let there be $blight$0 and there was $ilight$0 and God saw the light "
                              "that it was good.$\x0C";
    std::string out;
    while (out.size() + verse.size() < bytes)
        out += verse;
    return out;
}

void* Block(const std::string& markup)
{
    void* block = MemBlockNew(static_cast<u32>(markup.size() + 1));
    std::memcpy(block, markup.data(), markup.size());
    return block;
}

void BM_LayoutAndDrawWholeText(benchmark::State& state)
{
    Scene& scene = TheScene();
    const std::string markup = Markup(static_cast<std::size_t>(state.range(0)));
    BenchTextView view(scene.form, &scene.ui);
    view.Update();
    view.SetFormatter(&scene.formatter);
    for (auto _ : state) {
        view.SetText(Block(markup));
        view.LayoutAll();
        view.Draw();
        benchmark::DoNotOptimize(view.Lines().Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutAndDrawWholeText)->RangeMultiplier(2)->Range(7500, 60000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Layout alone, which must grow with the text's length and never with its square.
void BM_LayoutWholeText(benchmark::State& state)
{
    Scene& scene = TheScene();
    const std::string markup = Markup(static_cast<std::size_t>(state.range(0)));
    BenchTextView view(scene.form, &scene.ui);
    view.Update();
    view.SetFormatter(&scene.formatter);
    for (auto _ : state) {
        view.SetText(Block(markup));
        view.LayoutAll();
        benchmark::DoNotOptimize(view.Lines().Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutWholeText)->RangeMultiplier(2)->Range(7500, 60000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// What a page change costs: a new text laid out for one screen and drawn.
void BM_FullScreenFromScratch(benchmark::State& state)
{
    Scene& scene = TheScene();
    const std::string markup = Markup(60000);
    BenchTextView view(scene.form, &scene.ui);
    view.Update();
    view.SetFormatter(&scene.formatter);
    for (auto _ : state) {
        view.SetText(Block(markup));
        view.Draw();
    }
    state.SetLabel("target 0.30 ms at most");
}
BENCHMARK(BM_FullScreenFromScratch)->Unit(benchmark::kMicrosecond);

// A move by one page: the top line set a screen further, laid out ahead lazily, drawn.
void BM_ScrollByPage(benchmark::State& state)
{
    Scene& scene = TheScene();
    BenchTextView view(scene.form, &scene.ui);
    view.Update();
    view.SetFormatter(&scene.formatter);
    view.SetText(Block(Markup(60000)));
    for (auto _ : state) {
        const u16 page = view.GetVisibleLineCount(true);
        if (view.LayoutComplete() && view.TopLine() + page >= view.Lines().Count())
            view.SetTopLine(0);
        else
            view.SetTopLine(static_cast<u16>(view.TopLine() + page));
        view.Draw();
    }
}
BENCHMARK(BM_ScrollByPage)->Unit(benchmark::kMicrosecond);

}  // namespace

