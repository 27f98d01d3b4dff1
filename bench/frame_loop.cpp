// The frame loop's own cost: 1,000 live components with a small per-frame
// step and 100 sequences waiting a frame at a time. Reports nanoseconds per
// component step (the whole frame divided by the components stepped).

#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <benchmark/benchmark.h>

namespace {

class Turner : public pw::Behaviour<Turner> {
public:
    float angle = 0;
    void update() override { angle += 90.f * pw::Time::deltaTime(); }
};

class Ticker : public pw::Behaviour<Ticker> {
public:
    long ticks = 0;
    pw::Sequence Loop() {
        for (;;) {
            ++ticks;
            co_await pw::NextFrame{};
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    const int components = int(state.range(0));
    const int sequences = int(state.range(1));
    pw::World world;
    for (int i = 0; i < components; ++i) world.createObject("turner").addComponent<Turner>();
    for (int i = 0; i < sequences; ++i) {
        auto& t = world.createObject("ticker").addComponent<Ticker>();
        t.startSequence(t.Loop());
    }
    world.runFrame(1 / 60.f);
    for (auto _ : state) world.runFrame(1 / 60.f);
    const double steps = double(state.iterations()) * (components + sequences);
    // Seconds per step (printed with an SI prefix: "10n" is 10 ns).
    state.counters["per_component_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Args({1000, 100})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
