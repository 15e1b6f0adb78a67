// The core's costs on the same inputs: reading, formatting, one whole "Calculate Delta", and
// the floor the standard library sets, the bare from_chars and to_chars calls on the same
// numbers. Heap allocations are counted across each command loop.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "calculator_model.h"
#include "value_text.h"

namespace {

std::atomic<long> allocations{0};

const std::array<std::string, 3> kTexts{"4.7", "22", "0.33"};

/// The results "Calculate Delta" writes for kTexts as resistors.
std::array<double, 3> Results() {
    const auto d = std::get<DeltaValues>(CalculateDelta(ElementType::Resistor, {4.7, 22, 0.33}));
    return {d.d1, d.d2, d.d3};
}

void ReadValueOfThree(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : kTexts) benchmark::DoNotOptimize(ReadValue(text));
    }
}
BENCHMARK(ReadValueOfThree);

void FormatValueOfThree(benchmark::State& state) {
    const auto values = Results();
    std::string out;
    out.reserve(64);
    for (auto _ : state) {
        for (double value : values) {
            FormatValue(value, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(FormatValueOfThree);

void PressCalculateDelta(benchmark::State& state) {
    CalculatorModel model;
    for (std::size_t k = 0; k < 3; ++k) model.SetText(kYFields[k], kTexts[k]);
    model.PressCalculateDelta();  // the delta fields now have the capacity their texts need
    const long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(model.PressCalculateDelta());
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(PressCalculateDelta);

void FloorSixConversions(benchmark::State& state) {
    const auto values = Results();
    char buffer[64];
    const long before = allocations.load();
    for (auto _ : state) {
        for (const std::string& text : kTexts) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
        for (double value : values) {
            // Not const: Google Benchmark deprecates DoNotOptimize of a const value, which the
            // compiler may still fold away.
            char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals).ptr;
            benchmark::DoNotOptimize(end);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(FloorSixConversions);

}  // namespace

// Counting replacements of the global allocation functions; the deletes free what the new
// below took from malloc, which GCC cannot see across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
