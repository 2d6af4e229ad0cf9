// NFP generation for jobs of 10, 40 and 150 part types on one thread and on all of them:
// NFPs per second, and the speed-up over one thread.

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/IntShape.h"
#include "nesting-engine/nfp/NfpGenerator.h"
#include "tests/nesting-engine/NfpTestShapes.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using nfptest::StarRing;

// Part types like pattern pieces: convex, concave and holed outlines of 10 to 60 mm with 8 to
// 40 vertices, in the four rotation modes, and two obstacles.
std::vector<std::unique_ptr<PartType>> MakeJob(int typeCount) {
    // Seeded by the type count, so runs of one size with different thread counts get the same job
    // and their times can be compared.
    std::mt19937_64 random(static_cast<uint64_t>(typeCount));
    std::uniform_real_distribution<double> size(10000, 60000);
    std::uniform_int_distribution<int> vertices(8, 40);
    const std::vector<int32_t> modes[] = {{0}, {0, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    std::vector<std::unique_ptr<PartType>> types;
    auto add = [&types](int32_t index, IntShape shape, std::vector<int32_t> orientations) {
        auto type = std::make_unique<PartType>();
        type->index = index;
        type->orientations = std::move(orientations);
        // Variant 0 comes first because the others are turned from it; code 0 needs no second
        // shape.
        type->variants[0] = std::make_unique<IntShape>(std::move(shape));
        for (int32_t code : type->orientations) {
            if (code != 0) {
                type->variants[code] =
                    std::make_unique<IntShape>(OrientShape(*type->variants[0], code, PackedPoint(0, 0)));
            }
        }
        types.push_back(std::move(type));
    };
    IntShape bar;
    bar.outline = MakeIntPolygon({{-10000, -750000}, {10000, -750000}, {10000, 750000}, {-10000, 750000}}, 0);
    // The bar's index follows those of the parts: with 10 part types they are 0 to 9 and the bar
    // is 10, so the job holds 11.
    add(typeCount, bar, {0});
    for (int index = 0; index < typeCount; ++index) {
        const double r = size(random);
        IntShape shape;
        switch (index % 3) {
        case 0:
            shape.outline = MakeIntPolygon(StarRing(random, vertices(random), r, r * 0.7, 1.0), 0);
            break;
        case 1:
            shape.outline = MakeIntPolygon(StarRing(random, vertices(random), r, r * 1.3, 0.4), 0);
            break;
        default:
            shape.outline = MakeIntPolygon(StarRing(random, vertices(random), r, r, 0.8), 0);
            shape.holes.push_back(MakeIntPolygon(StarRing(random, 8, r * 0.3, r * 0.3, 1.0), 1));
            break;
        }
        // Shape kinds repeat every 3 types and rotation lists every 4, so a pairing of the two
        // comes back after 12 types.
        add(index, std::move(shape), modes[index % 4]);
    }
    return types;
}

std::map<int, double> oneThreadSeconds;  // by type count; the benchmarks run one after another

void BM_NfpGeneration(benchmark::State& state) {
    const int typeCount = static_cast<int>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    std::vector<std::unique_ptr<PartType>> job = MakeJob(typeCount);
    // Borrowed pointers: job owns the types and has to outlive the generators.
    std::vector<PartType*> shapes;
    size_t nfpCount = 0;
    for (const auto& type : job) {
        shapes.push_back(type.get());
    }
    for (PartType* fixed : shapes) {
        for (PartType* moving : shapes) {
            // Takes each unordered pair once, a type with itself included: 11 types give 11 * 12 /
            // 2 = 66 pairs, each adding as many NFPs as it has relative codes.
            if (fixed->index >= moving->index) {
                nfpCount += RelativeCodes(*fixed, *moving).size();
            }
        }
    }

    double seconds = 0;
    for (auto _ : state) {
        // Timed by hand because the counters below need the seconds inside this function. Building
        // the generator counts, reading a result does not.
        const auto start = std::chrono::steady_clock::now();
        NfpGenerator generator(shapes, threads);
        generator.Generate();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(generator.Nfp(0, 0, 0));
    }
    seconds /= static_cast<double>(state.iterations());
    if (threads == 1) {
        oneThreadSeconds[typeCount] = seconds;
    }
    state.counters["types"] = typeCount;
    state.counters["threads"] = threads;
    state.counters["nfps"] = static_cast<double>(nfpCount);
    state.counters["nfps_per_s"] = static_cast<double>(nfpCount) / seconds;
    // The counter is left out when no one-thread run of this size came first, as when a filter
    // skips it. With 8 s on one thread, 2 s here give 4.
    if (oneThreadSeconds.count(typeCount) != 0) {
        state.counters["speedup"] = oneThreadSeconds[typeCount] / seconds;
    }
}

void Sizes(benchmark::internal::Benchmark* bench) {
    // hardware_concurrency may return 0; at least 2 keeps this entry apart from the one-thread
    // run.
    const int64_t all = std::max(2u, std::thread::hardware_concurrency());
    for (int64_t types : {10, 40, 150}) {
        // Registered first, because the later runs of this size divide its time by theirs.
        bench->Args({types, 1});
        // Keeps 4 from being registered twice: 8 threads give runs with 1, 4 and 8, while 4
        // threads give 1 and 4.
        if (all > 4) {
            bench->Args({types, 4});
        }
        bench->Args({types, all});
    }
}

}  // namespace

// Reports wall-clock time, since the calling thread's processor time would leave out work done on
// other threads.
BENCHMARK(BM_NfpGeneration)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
