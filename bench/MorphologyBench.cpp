// What Greek highlighting adds to a screen's cost: 10,000 Greek words, each followed by its
// hidden morphology tag (every part of speech among them), laid out and drawn in a text view
// with the morphology decorator, once with highlighting off and once with 20 rules on; the
// tags alone matched with 20 rules on and with none; and, in one run, the ratio of the drawn
// text's cost with rules to its cost without.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "BenchScreen.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"
#include "content/formatters/DecoratorHost.h"
#include "content/formatters/MorphologyDecorator.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/GreekMorphologyRules.h"

namespace {

constexpr u32 kWords = 10000;
const char* const kTags[] = {"N-NMS",   "V-AAI-3S", "T-NMS",    "V-PAP-NMS", "P-1GS", "A-NMS-S", "ADVT-S", "CONJC-F",
                             "PREP-G",  "PRT-N",    "F-3GMS",   "V-2AAI-3S", "INJ",   "D-NNS",   "N-GFS",  "V-FMS-1P",
                             "IPREP-D", "CONJS",    "V-RPO-2S", "T-DNP"};
const char* const kGreekWords[] = {"\xEB\xEF\xE3\xEF\xF2", "\xE7\xED", "\xEF", "\xEA\xE1\xE9", "\xE8\xE5\xEF\xF2"};

// The rule set with every eleventh category on, twenty in all, each with a colour of its own,
// or none on; and the switch the decorator asks.
class BenchRules : public CDecoratorHost {
public:
    explicit BenchRules(bool on)
    {
        m_rules.Load(m_prefs.morphologyRuleBits, m_prefs.morphologyStyles);
        for (u16 rule = 0; on && rule < 20 * 11 && rule < kMorphologyRuleCount; rule = static_cast<u16>(rule + 11)) {
            m_rules.SetRule(rule, true);
            m_prefs.morphologyStyles[rule].use = 1;
            m_prefs.morphologyStyles[rule].hasTextColour = 1;
            m_prefs.morphologyStyles[rule].SetTextColour(0x010203u * rule);
        }
        m_on = on;
    }
    bool IsGreekHighlightingOn() const override { return m_on; }
    MorphologyRules* GetGreekRules() const override { return const_cast<GreekMorphologyRules*>(&m_rules); }
    GreekMorphologyRules& Rules() { return m_rules; }

private:
    ReaderPrefs m_prefs;
    GreekMorphologyRules m_rules;
    bool m_on = false;
};

// Base style '0': the default font in black, shown; 'l' hides the tags behind a word.
class GreekFormatter : public CTextFormatter {
public:
    GreekFormatter()
    {
        m_base[0] = 1;  // hidden field present, off
        Put16(m_base, 2, 1);
        Put16(m_base, 4, 1);
        Put16(m_base, 16, 1);
        Put16(m_base, 18, 1);
        Put16(m_base, 22, 0x1000);
        m_hidden[0] = 1;
        m_hidden[1] = 1;
    }
    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    const u8* StyleForLetter(u8 letter, u16* fontClass, u16) override
    {
        if (letter == 'l')
            return m_hidden;
        if (letter != '0')
            return nullptr;
        *fontClass = 3;  // the Greek variant of the default family
        return m_base;
    }
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

private:
    static void Put16(u8* style, int offset, u16 v) { std::memcpy(style + offset, &v, 2); }
    u8 m_base[82] = {};
    u8 m_hidden[82] = {};
};

struct Scene {
    CPALForm* form = TheBenchScreen().form;
    CUiServices* ui = TheBenchScreen().ui;
    GreekFormatter formatter;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The words as a verse text holds them (word, "$L", "{tag}", "$<", space), in texts of 2,500
// words each, as many as a view holds at once.
std::vector<std::string> TaggedMarkups()
{
    constexpr u32 kWordsPerText = 2500;
    std::vector<std::string> texts;
    for (u32 i = 0; i < kWords; ++i) {
        if (i % kWordsPerText == 0)
            texts.emplace_back("$0");
        texts.back() += std::string(kGreekWords[i % std::size(kGreekWords)]) + "$L{" + kTags[i % std::size(kTags)] + "}$< ";
    }
    return texts;
}

void* Block(const std::string& markup)
{
    void* block = MemBlockNew(static_cast<u32>(markup.size() + 1));
    std::memcpy(block, markup.data(), markup.size());
    return block;
}

// Every text laid out and drawn, screen by screen, as paging through them draws them.
void LayOutAndDraw(BenchTextView& view, const std::vector<std::string>& markups)
{
    for (const std::string& markup : markups) {
        if (!view.SetText(Block(markup)))
            std::abort();
        view.LayoutAll();
        const u16 page = view.GetVisibleLineCount(true);
        for (u32 top = 0; top < view.Lines().Count(); top += page) {
            view.SetTopLine(static_cast<u16>(top));
            view.Draw();
        }
    }
}

void BM_DrawTaggedWords(benchmark::State& state)
{
    Scene& scene = TheScene();
    BenchRules rules(state.range(0) != 0);
    g_pDecoratorHost = &rules;
    const std::vector<std::string> markup = TaggedMarkups();
    BenchTextView view(scene.form, &scene.ui);
    CMorphologyDecorator decorator;
    view.AddListener(&decorator);
    view.Update();
    view.SetFormatter(&scene.formatter);
    for (auto _ : state)
        LayOutAndDraw(view, markup);
    view.RemoveListener(&decorator);
    g_pDecoratorHost = nullptr;
    state.SetLabel(state.range(0) ? "20 rules on" : "highlighting off");
}
BENCHMARK(BM_DrawTaggedWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MatchTags(benchmark::State& state)
{
    BenchRules rules(state.range(0) != 0);
    std::vector<std::string> words;
    for (u32 i = 0; i < kWords; ++i)
        words.emplace_back(kTags[i % std::size(kTags)]);
    for (auto _ : state) {
        for (const std::string& tag : words) {
            HighlightStyle word;
            benchmark::DoNotOptimize(rules.Rules().MatchTag(tag.c_str(), &word));
            benchmark::DoNotOptimize(word);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWords);
}
BENCHMARK(BM_MatchTags)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The two drawings timed alternately in one run, the median of 21 rounds each, and the share
// that the rules add printed against the target of under 5%.
void ReportRatio()
{
    Scene& scene = TheScene();
    const std::vector<std::string> markup = TaggedMarkups();
    std::vector<double> rounds[2];
    for (int round = 0; round < 21; ++round) {
        for (int on = 0; on < 2; ++on) {
            BenchRules rules(on != 0);
            g_pDecoratorHost = &rules;
            BenchTextView view(scene.form, &scene.ui);
            CMorphologyDecorator decorator;
            view.AddListener(&decorator);
            view.Update();
            view.SetFormatter(&scene.formatter);
            const auto start = std::chrono::steady_clock::now();
            LayOutAndDraw(view, markup);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            rounds[on].push_back(ms);
            view.RemoveListener(&decorator);
            g_pDecoratorHost = nullptr;
        }
    }
    const double off = Median(rounds[0]), on = Median(rounds[1]);
    std::printf("10,000 tagged words laid out and drawn: %.2f ms without rules, %.2f ms with 20 rules on; "
                "the rules add %.1f%% (target under 5%%)\n",
                off, on, 100.0 * (on - off) / off);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, ReportRatio); }
