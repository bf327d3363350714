#pragma once

// Summaries of repeated measurements: the typical run and the worst one.
#include <algorithm>
#include <vector>

namespace ostrevan::bench {

struct Summary {
    double median = 0;
    double worst = 0;
};

inline Summary summarise(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    const double median =
        samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    return {median, samples.back()};
}

} // namespace ostrevan::bench
