// Scene switches played in real time: frames paced at 60 a second, each drawn by the offscreen GL
// renderer and finished with glFinish, the director driven as the window drives it (no waiting for
// decodes before a frame; an upload budget). Each switch starts with the call the game makes (a
// loader value opened as a tap on its button opens it, or a scene's own replaceScene), made inside
// a frame, and ends with the first frame after the one in which the next scene takes touches: the
// running scene, off any loader or fade, with no switch waiting. The longest frame between the two
// is the drawing thread's wall time of its work: queue drain, update, uploads, draw and glFinish.
// Every switch is measured three times in the run: "threaded" (pictures decoded on the pool, uploads
// before drawing, the switch waiting for its pictures), "synchronous", the baseline (every picture
// decoded as its sprite is built, uploaded as it is first drawn, no waiting), both reading the
// resources folder, and "archive", threaded with every file read from the packaged Resources.zip.
// Counters: "worst_ms" and "of_frame" (its ratio to 16.7 ms) for the threaded run, "sync_worst_ms"
// and "sync_of_frame" for the baseline, "frames" the threaded run took, "vs_sync" (threaded worst
// over synchronous worst), and "archive_worst_ms", "archive_of_frame" and "archive_vs_folder"
// (archive worst over threaded worst).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "engine/scene/scene.h"
#include "home/GoalSence.h"
#include "home/MainSence.h"
#include "home/UnitSence.h"
#include "home/VTMainScene.h"
#include "rides/SCBalloon.h"
#include "rides/SCBuyTicket.h"
#include "rides/SCStore.h"
#include "rides/SKBumperCar.h"
#include "rides/SKTakePhoto.h"
#include "rides/SKTrojan.h"
#include "shell/SKLoading.h"
#include "shell/SKWinLayer.h"
#include "words/SCFlashCard.h"
#include "words/SCTest.h"
#include "words/SKFollowRead.h"
#include "words/SKFollowReadMenu.h"
#include "words/SKPractice.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kSettleFrames = 60;     // the scene the switch leaves plays 1 s first
constexpr int kMostFrames = 60 * 10;  // a switch that takes longer is a failure

engine::Scene* followReadWithTheLion() {
    return SKFollowRead::scene(true);
}

// The direct switches of the game: the scene that makes the call and the scene it switches to.
struct DirectSwitch {
    const char* name;
    engine::Scene* (*from)();
    engine::Scene* (*to)();
};
constexpr DirectSwitch kDirectSwitches[] = {
    {"WinLayer_to_Unit", SKWinLayer::scene, UnitSence::scene},
    {"ParkMap_to_Home", MainSence::scene, VTMainScene::scene},
    {"Home_to_Goal", VTMainScene::scene, GoalSence::scene},
    {"Goal_to_Home", GoalSence::scene, VTMainScene::scene},
    {"Unit_to_Goal", UnitSence::scene, GoalSence::scene},
    {"Store_to_ParkMap", SCStore::scene, MainSence::scene},
    {"TakePhoto_to_Home", SKTakePhoto::scene, VTMainScene::scene},
    {"Trojan_to_ParkMap", SKTrojan::scene, MainSence::scene},
    {"BumperCar_to_ParkMap", SKBumperCar::scene, MainSence::scene},
    {"Balloon_to_ParkMap", SCBalloon::scene, MainSence::scene},
    {"BuyTicket_to_ParkMap", SCBuyTicket::scene, MainSence::scene},
    {"BuyTicket_to_Home", SCBuyTicket::scene, VTMainScene::scene},
    {"FollowReadMenu_to_FollowRead", SKFollowReadMenu::scene, followReadWithTheLion},
    {"FollowReadMenu_to_Home", SKFollowReadMenu::scene, VTMainScene::scene},
    {"FlashCard_to_Home", SCFlashCard::scene, VTMainScene::scene},
    {"FollowRead_to_FollowReadMenu", followReadWithTheLion, SKFollowReadMenu::scene},
    {"Test_to_Home", SCTest::scene, VTMainScene::scene},
    {"Test_to_WinLayer", SCTest::scene, SKWinLayer::scene},
    {"Practice_to_WinLayer", SKPractice::scene, SKWinLayer::scene},
    {"Practice_to_Home", SKPractice::scene, VTMainScene::scene},
};

engine::OffscreenRenderer* offscreen = nullptr;

constexpr const char* kFolder = MERRIVALE_SOURCE_DIR "/Resources/";
constexpr const char* kArchive = MERRIVALE_PACKAGE_ZIP;

void readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string ignored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every packaged file, and the archive, read once, so no mode pays for the disk.
void warmFileCache() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kFolder))
        if (entry.is_regular_file()) readWhole(entry.path());
    readWhole(kArchive);
}

struct Measured {
    double worstMs = 0;
    int frames = 0;
    bool arrived = false;
};

// One switch on a fresh engine: the scene `from` settles, then `call` runs inside a frame and
// returns the scene whose arrival ends the switch (null: `arrivedScene` is asked after each frame).
Measured playSwitch(bool threaded, const char* resources, engine::Scene* (*from)(),
                    const std::function<void()>& call, const std::function<engine::Scene*()>& arrivedScene) {
    engine::HeadlessStage::Options options;
    options.resourceRoot = resources;
    engine::HeadlessStage stage(options);
    engine::Director& director = engine::Director::shared();
    engine::TextureCache::shared().setDecodesInline(!threaded);
    director.setRenderer(&offscreen->renderer());
    director.setUploadBudget(threaded ? engine::kRealTimeUploadBudget : 0);
    offscreen->context().makeCurrent();

    Clock::time_point due = Clock::now();
    auto frame = [&] {
        Clock::time_point start = Clock::now();
        director.drawFrame();
        glFinish();
        Clock::time_point end = Clock::now();
        due += std::chrono::microseconds(16'667);
        if (end < due)
            std::this_thread::sleep_until(due);
        else
            due = end;
        return std::chrono::duration<double, std::milli>(end - start).count();
    };
    director.runWithScene(from());
    for (int i = 0; i < kSettleFrames; ++i) frame();

    Measured measured;
    director.hostEvents().post(call);
    bool takesTouches = false;
    while (measured.frames < kMostFrames) {
        measured.worstMs = std::max(measured.worstMs, frame());
        ++measured.frames;
        if (takesTouches) {
            measured.arrived = true;  // this frame would have delivered the touch
            break;
        }
        engine::Scene* running = director.runningScene();
        takesTouches = running && running == arrivedScene() && !director.switchWaiting() &&
                       director.touchDispatcher().isDispatchEnabled() && !director.nextScene();
    }
    director.setRenderer(nullptr);
    return measured;
}

// The runs of one switch, in the order they are played.
struct Run {
    bool threaded;
    const char* resources;
};
constexpr Run kRuns[] = {{false, kFolder}, {true, kFolder}, {true, kArchive}};

void report(benchmark::State& state, const Measured (&runs)[3]) {
    const Measured &sync = runs[0], &threaded = runs[1], &archive = runs[2];
    if (!threaded.arrived || !sync.arrived || !archive.arrived)
        state.SkipWithError("the next scene never took touches");
    state.counters["worst_ms"] = threaded.worstMs;
    state.counters["of_frame"] = threaded.worstMs / kFrameMs;
    state.counters["sync_worst_ms"] = sync.worstMs;
    state.counters["sync_of_frame"] = sync.worstMs / kFrameMs;
    state.counters["vs_sync"] = threaded.worstMs / sync.worstMs;
    state.counters["frames"] = threaded.frames;
    state.counters["archive_worst_ms"] = archive.worstMs;
    state.counters["archive_of_frame"] = archive.worstMs / kFrameMs;
    state.counters["archive_vs_folder"] = archive.worstMs / threaded.worstMs;
}

void LoaderValue(benchmark::State& state, SCENE_VALUE value) {
    for (auto _ : state) {
        Measured runs[3];
        for (int r = 0; r < 3; ++r) {
            engine::RefPtr<engine::Scene> target;
            auto arrived = [&target]() -> engine::Scene* {
                engine::Scene* running = engine::Director::shared().runningScene();
                auto* loader = running ? dynamic_cast<SKLoading*>(running->layer()) : nullptr;
                if (loader && loader->targetScene()) target = loader->targetScene();
                return target.get();
            };
            runs[r] = playSwitch(
                kRuns[r].threaded, kRuns[r].resources, VTMainScene::scene,
                [value] { SKLoading::replaceRunningScene(value); }, arrived);
        }
        report(state, runs);
    }
}

void Direct(benchmark::State& state, const DirectSwitch& direct) {
    for (auto _ : state) {
        Measured runs[3];
        for (int r = 0; r < 3; ++r) {
            engine::RefPtr<engine::Scene> incoming;
            runs[r] = playSwitch(
                kRuns[r].threaded, kRuns[r].resources, direct.from,
                [&] {
                    incoming = direct.to();
                    engine::Director::shared().replaceScene(incoming.get());
                },
                [&] { return incoming.get(); });
        }
        report(state, runs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    warmFileCache();
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    {
        engine::HeadlessStage stage;
        renderer = engine::OffscreenRenderer::create(1280, 768);
    }
    if (!renderer) {
        fprintf(stderr, "bench_switch: no OpenGL ES context on this machine\n");
        return 1;
    }
    offscreen = renderer.get();
    for (int value = SCENE_PRACTICE; value <= SCENE_REWARD; ++value) {
        if (!SKLoading::canBuild(static_cast<SCENE_VALUE>(value))) continue;
        benchmark::RegisterBenchmark(("Loader/" + std::to_string(value)).c_str(), LoaderValue,
                                     static_cast<SCENE_VALUE>(value))
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    for (const DirectSwitch& direct : kDirectSwitches)
        benchmark::RegisterBenchmark((std::string("Direct/") + direct.name).c_str(), Direct, direct)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    offscreen = nullptr;
    return 0;
}
