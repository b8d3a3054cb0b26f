// Texture memory over a long session: every scene the loader opens (values 1 to 15), each in turn,
// opened as the game opens them (the loader replaces the running scene) and played for 2.5 s, for
// 100 cycles (MERRIVALE_SOAK_CYCLES=N for another count), with every frame drawn by the offscreen GL
// renderer so GPU copies are counted too. After each frame the textures alive are read from the
// engine's count (CPU and GPU bytes together).
// Counters: "peak_MiB" and "final_MiB" (after the last cycle), "peak_of_32MiB" (the peak against
// the 32 MiB budget), "flat" (the last cycle's peak against the first cycle's: 1 when nothing
// accumulates), and "<scene>_MiB", the peak while each scene value ran (its loader included).
//
// ParkRoutes plays the park adventure's own routes, as a child does, five times each: home, the
// park map, a tap on a ride (the map pans first when the ride lies past the screen's edge), its
// sign, its loader and fade, 2.5 s in the ride, the back key, the map again. Counters:
// "<ride>_MiB", the peak over its route, "<ride>_of_32MiB", that against the budget, and
// "peak_MiB" over every route.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "home/MainSence.h"
#include "home/VTMainScene.h"
#include "shell/SKLoading.h"

namespace {

constexpr int kFirstScene = SCENE_PRACTICE;
constexpr int kLastScene = SCENE_REWARD;
constexpr int kFramesPerScene = 150;
constexpr double kMiB = 1024.0 * 1024.0;

// The packaged game on a headless stage, every frame drawn by the offscreen GL renderer so that GPU
// copies count too; the director lets go of the renderer when the stage goes.
class DrawnStage {
public:
    DrawnStage() : stage_(options()), offscreen_(engine::OffscreenRenderer::create(1280, 768)) {
        if (offscreen_) engine::Director::shared().setRenderer(&offscreen_->renderer());
    }
    ~DrawnStage() { engine::Director::shared().setRenderer(nullptr); }
    DrawnStage(const DrawnStage&) = delete;
    DrawnStage& operator=(const DrawnStage&) = delete;

    // False when this machine has no OpenGL ES context to draw with.
    bool drawn() const { return offscreen_ != nullptr; }
    engine::HeadlessStage& stage() { return stage_; }

private:
    static engine::HeadlessStage::Options options() {
        engine::HeadlessStage::Options o;
        o.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
        return o;
    }
    engine::HeadlessStage stage_;
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

int cycles() {
    const char* text = std::getenv("MERRIVALE_SOAK_CYCLES");
    int n = text ? std::atoi(text) : 100;
    return std::clamp(n, 1, 10000);
}

void EveryScene(benchmark::State& state) {
    DrawnStage drawn;
    if (!drawn.drawn()) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::HeadlessStage& stage = drawn.stage();
    engine::Director& director = engine::Director::shared();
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
}

// A ride the park map opens through its loader: the tag of its sprite on the map and its layer.
struct Ride {
    const char* name;
    int tag;
    const char* layerClass;
};
constexpr Ride kRides[] = {{"balloon", 6, "SCBalloon"}, {"store", 9, "SCStore"}, {"seesaw", 110, "SCSeesaw"}};
constexpr int kRouteRounds = 5;

class Route {
public:
    explicit Route(engine::HeadlessStage& stage) : stage_(stage) {}

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            stage_.frames(1);
            peak_ = std::max(peak_, engine::Texture::resident().bytes());
        }
    }
    // Frames until that layer runs, at most 10 s; false when it never did.
    bool until(const char* layerClass) {
        for (int i = 0; i < 600; ++i) {
            if (stage_.runningLayerClass() == layerClass) return true;
            frames(1);
        }
        return false;
    }
    std::size_t peak() const { return peak_; }

private:
    engine::HeadlessStage& stage_;
    std::size_t peak_ = 0;
};

// False, with the reason, when the route did not reach where it should.
bool playRoute(engine::HeadlessStage& stage, const Ride& ride, Route& route, std::string& error) {
    engine::Director& director = engine::Director::shared();
    director.replaceScene(VTMainScene::scene());
    route.frames(60);
    director.replaceScene(MainSence::scene());  // as the ticket booth leaves for the map
    route.frames(60);
    engine::Node* sprite = engine::HeadlessStage::findVisibleByTag(nullptr, ride.tag);
    if (!sprite) return error = "no ride sprite with its tag on the map", false;
    if (engine::HeadlessStage::worldCentre(sprite).x > 1200) {
        stage.drag({1000, 400}, {700, 400}, 0.5);  // the map pans to its right end
        route.frames(30);
    }
    stage.tap(engine::HeadlessStage::worldCentre(sprite));
    if (!route.until(ride.layerClass)) return error = "the tap did not open the ride", false;
    route.frames(150);
    stage.back();
    if (!route.until("MainSence")) return error = "the back key did not lead to the map", false;
    route.frames(60);
    return true;
}

void ParkRoutes(benchmark::State& state) {
    DrawnStage drawn;
    if (!drawn.drawn()) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::HeadlessStage& stage = drawn.stage();
    for (auto _ : state) {
        std::size_t peak = 0;
        for (const Ride& ride : kRides) {
            Route route(stage);
            for (int round = 0; round < kRouteRounds; ++round) {
                std::string error;
                if (!playRoute(stage, ride, route, error))
                    return state.SkipWithError((std::string(ride.name) + ": " + error).c_str());
            }
            const double mib = static_cast<double>(route.peak()) / kMiB;
            state.counters[std::string(ride.name) + "_MiB"] = mib;
            state.counters[std::string(ride.name) + "_of_32MiB"] = mib / 32;
            peak = std::max(peak, route.peak());
        }
        state.counters["peak_MiB"] = static_cast<double>(peak) / kMiB;
    }
}

}  // namespace

BENCHMARK(EveryScene)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ParkRoutes)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
