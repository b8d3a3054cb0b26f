// The cost of one engine frame: Scheduler::update of 1/60 s on a stage of 2,000 sprites, each
// looping a sequence of moves, scales and rotations. Reported with two baselines from the same run:
// the frame budget (counter "of_frame": the share of a 16.7 ms frame one update takes) and an update
// with nothing to run (counter "x_empty": how many empty updates one loaded update costs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/actions/action_manager.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/user_defaults.h"
#include "engine/base/log.h"
#include "engine/core/scheduler.h"
#include "engine/scene/sprite.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kSprites = 2000;
double emptyUpdateSeconds = 0;

void resetEngine() {
    engine::ActionManager::shared().reset();
    engine::Scheduler::shared().reset();
    engine::ReleasePool::shared().drain();
}

// Times the state's loop of updates and reports its share of a frame; returns seconds per update.
template <class Step>
double timeUpdates(benchmark::State& state, Step step) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    double perUpdate = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["of_frame"] = perUpdate / kFrameSeconds;
    return perUpdate;
}

void EmptyUpdate(benchmark::State& state) {
    resetEngine();
    emptyUpdateSeconds = timeUpdates(state, [] { engine::Scheduler::shared().update(kFrameSeconds); });
}

void FrameOf2000LoopingSprites(benchmark::State& state) {
    resetEngine();
    engine::RefPtr<engine::Node> stage = engine::make<engine::Node>();
    stage->onEnter();
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = engine::make<engine::Sprite>();
        sprite->setPosition(static_cast<float>(i % 64) * 20, static_cast<float>(i / 64) * 24);
        stage->addChild(sprite);
        // Lengths vary with i, so the sprites are at different steps of their loops in any frame.
        float beat = 0.3f + 0.01f * static_cast<float>(i % 17);
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(beat, {20, 0}), engine::ScaleTo::create(beat, 1.2f),
            engine::RotateBy::create(beat, 30), engine::MoveBy::create(beat, {-20, 0}),
            engine::ScaleTo::create(beat, 1.0f), engine::RotateBy::create(beat, -30))));
    }
    engine::ReleasePool::shared().drain();
    double perUpdate = timeUpdates(state, [] { engine::Scheduler::shared().update(kFrameSeconds); });
    if (emptyUpdateSeconds > 0) state.counters["x_empty"] = perUpdate / emptyUpdateSeconds;
    stage->removeAllChildren();
    stage->onExit();
    resetEngine();
}

// Reading the settings at start-up, from a folder on the machine's disk: a settings file as the game
// writes it (the baseline), and one of 2 MiB, past the cap, which is moved aside unread. Counters:
// "ms" per start-up's read, and for the large file "extra_ms", what it adds to the baseline.
double settingsBaselineMs = 0;

void SettingsAtStartUp(benchmark::State& state, std::size_t bytes) {
    namespace fs = std::filesystem;
    const std::string folder = fs::temp_directory_path() / "merrivale-bench-settings/";
    fs::create_directories(folder);
    engine::FileUtils::shared().setWritablePath(folder);
    const std::string path = folder + "UserDefault.xml";
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>adsisshow</key><string>1</string></dict></plist>\n";
    if (bytes > file.size()) file.resize(bytes, ' ');
    engine::setLogToStderr(false);
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        engine::UserDefaults::shared().reload();
        benchmark::DoNotOptimize(engine::UserDefaults::shared().getBool("adsisshow", true));
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    engine::setLogToStderr(true);
    double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    if (bytes <= engine::UserDefaults::kMaxFileBytes)
        settingsBaselineMs = ms;
    else
        state.counters["extra_ms"] = ms - settingsBaselineMs;
    fs::remove_all(folder);
    engine::FileUtils::shared().reset();
}

}  // namespace

BENCHMARK(EmptyUpdate);
BENCHMARK(FrameOf2000LoopingSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettingsAtStartUp, as_written, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettingsAtStartUp, file_of_2MiB, 2u << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
