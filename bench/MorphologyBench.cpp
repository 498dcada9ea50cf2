// Greek tag matching speed: the tags of 10,000 words, every part of speech among them, read
// with 20 rules on (the cost a screen of highlighted Greek adds per word), and with none on
// (the parse alone, which the decorator pays for every tagged word).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "reader/app/ReaderPrefs.h"
#include "study/morphology/GreekMorphologyRules.h"

namespace {

constexpr u32 kWords = 10000;
const char* const kTags[] = {"N-NMS",   "V-AAI-3S", "T-NMS",    "V-PAP-NMS", "P-1GS", "A-NMS-S", "ADVT-S", "CONJC-F",
                             "PREP-G",  "PRT-N",    "F-3GMS",   "V-2AAI-3S", "INJ",   "D-NNS",   "N-GFS",  "V-FMS-1P",
                             "IPREP-D", "CONJS",    "V-RPO-2S", "T-DNP"};

void BM_MatchTags(benchmark::State& state)
{
    ReaderPrefs prefs;
    GreekMorphologyRules rules;
    rules.Load(prefs.morphologyRuleBits, prefs.morphologyStyles);
    // Every eleventh category, twenty in all, each with a colour of its own.
    for (u16 rule = 0; rule < 20 * 11 && rule < kMorphologyRuleCount && state.range(0); rule = static_cast<u16>(rule + 11)) {
        rules.SetRule(rule, true);
        prefs.morphologyStyles[rule].use = 1;
        prefs.morphologyStyles[rule].hasTextColour = 1;
        prefs.morphologyStyles[rule].SetTextColour(0x010203u * rule);
    }
    std::vector<std::string> words;
    for (u32 i = 0; i < kWords; ++i)
        words.emplace_back(kTags[i % std::size(kTags)]);
    for (auto _ : state) {
        for (const std::string& tag : words) {
            HighlightStyle word;
            benchmark::DoNotOptimize(rules.MatchTag(tag.c_str(), &word));
            benchmark::DoNotOptimize(word);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWords);
}
BENCHMARK(BM_MatchTags)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
