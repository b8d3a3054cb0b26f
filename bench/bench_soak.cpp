// Texture memory over a long session: every scene the loader opens (values 1 to 15), each in turn,
// opened as the game opens them (the loader replaces the running scene) and played for 2.5 s, for
// 100 cycles (MERRIVALE_SOAK_CYCLES=N for another count), with every frame drawn by the offscreen GL
// renderer so GPU copies are counted too. After each frame the textures alive are read from the
// engine's count (CPU and GPU bytes together).
// Counters: "peak_MiB" and "final_MiB" (after the last cycle), "peak_of_32MiB" (the peak against
// the 32 MiB budget), "flat" (the last cycle's peak against the first cycle's: 1 when nothing
// accumulates), and "<scene>_MiB", the peak while each scene value ran (its loader included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "shell/SKLoading.h"

namespace {

constexpr int kFirstScene = SCENE_PRACTICE;
constexpr int kLastScene = SCENE_REWARD;
constexpr int kFramesPerScene = 150;
constexpr double kMiB = 1024.0 * 1024.0;

int cycles() {
    const char* text = std::getenv("MERRIVALE_SOAK_CYCLES");
    int n = text ? std::atoi(text) : 100;
    return std::clamp(n, 1, 10000);
}

void EveryScene(benchmark::State& state) {
    engine::HeadlessStage::Options options;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
    engine::HeadlessStage stage(options);
    auto offscreen = engine::OffscreenRenderer::create(1280, 768);
    if (!offscreen) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&offscreen->renderer());
    const int count = cycles();
    for (auto _ : state) {
        std::size_t peak = 0, firstCyclePeak = 0, lastCyclePeak = 0;
        std::size_t scenePeak[kLastScene + 1] = {};
        for (int cycle = 0; cycle < count; ++cycle) {
            std::size_t cyclePeak = 0;
            for (int value = kFirstScene; value <= kLastScene; ++value) {
                director.replaceScene(SKLoading::scene(static_cast<SCENE_VALUE>(value)));
                for (int frame = 0; frame < kFramesPerScene; ++frame) {
                    stage.frames(1);
                    std::size_t bytes = engine::Texture::resident().bytes();
                    scenePeak[value] = std::max(scenePeak[value], bytes);
                    cyclePeak = std::max(cyclePeak, bytes);
                }
            }
            peak = std::max(peak, cyclePeak);
            if (cycle == 0) firstCyclePeak = cyclePeak;
            lastCyclePeak = cyclePeak;
        }
        state.counters["peak_MiB"] = static_cast<double>(peak) / kMiB;
        state.counters["final_MiB"] = static_cast<double>(engine::Texture::resident().bytes()) / kMiB;
        state.counters["peak_of_32MiB"] = static_cast<double>(peak) / (32 * kMiB);
        state.counters["flat"] = static_cast<double>(lastCyclePeak) / static_cast<double>(firstCyclePeak);
        state.counters["cycles"] = count;
        for (int value = kFirstScene; value <= kLastScene; ++value)
            state.counters["scene" + std::to_string(value) + "_MiB"] =
                static_cast<double>(scenePeak[value]) / kMiB;
    }
    director.setRenderer(nullptr);
}

}  // namespace

BENCHMARK(EveryScene)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
