// Start-up cost of reading and checking the shipped master data (part of the 300 ms budget to the
// first frame, paid again on every scene reload), and of the SI-suffixed number text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "core/helper.h"
#include "core/master_data.h"
#include "engine/resources/resources.h"

namespace {

void BM_MasterDataLoad(benchmark::State& state) {
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    for (auto _ : state) {
        MasterData::Load();
        benchmark::DoNotOptimize(MasterData::TotalStageCount());
    }
}
BENCHMARK(BM_MasterDataLoad)->Unit(benchmark::kMicrosecond);

void BM_SiSuffixedInteger(benchmark::State& state) {
    int64_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Helper::ToSiSuffixedString(value));
        value = (value * 7 + 12345) % 5'000'000;
    }
}
BENCHMARK(BM_SiSuffixedInteger);

void BM_SiSuffixedDecimal(benchmark::State& state) {
    double value = 0.125;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Helper::ToSiSuffixedString(value));
        value = value < 2'000'000.0 ? value * 1.75 + 0.3 : 0.125;
    }
}
BENCHMARK(BM_SiSuffixedDecimal);

}  // namespace
