// The middle of a run's samples: what the benches that time rounds themselves report.
#pragma once

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
