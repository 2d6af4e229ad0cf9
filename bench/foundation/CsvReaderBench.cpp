// Reading CSV text whose first line opens a quote that never closes: every later line is read
// once, so the time grows with the line count.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "foundation/formats/CsvReader.h"

namespace {

std::string UnclosedQuoteText(int lines) {
    std::string text = "\"open,head\n";
    for (int k = 0; k < lines; ++k)
        text += "drawing-" + std::to_string(k) + ".quorla,1200,600\n";
    return text;
}

void BM_CsvUnclosedQuote(benchmark::State& state) {
    const std::string text = UnclosedQuoteText(static_cast<int>(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) {
        std::istringstream in(text);
        rows = 0;
        for (CsvIterator row(in); row != CsvIterator(); ++row)
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CsvUnclosedQuote)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

BENCHMARK_MAIN();
