// The middle of a run's samples: what the benches that time rounds themselves report.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

inline double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The medians of `ours` and of `theirs` in seconds, timed in `rounds` rounds that alternate
// which goes first; `prepare` runs before each round.
inline std::pair<double, double> AlternatingMedians(int rounds, const std::function<void()>& prepare,
                                                    const std::function<void()>& ours,
                                                    const std::function<void()>& theirs)
{
    std::vector<double> ourTimes, theirTimes;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        if (round % 2 == 0) {
            theirTimes.push_back(SecondsOf(theirs));
            ourTimes.push_back(SecondsOf(ours));
        } else {
            ourTimes.push_back(SecondsOf(ours));
            theirTimes.push_back(SecondsOf(theirs));
        }
    }
    return {Median(ourTimes), Median(theirTimes)};
}
