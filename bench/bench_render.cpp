// The cost of a frame with drawing: one director frame (update, then drawing on the offscreen GL
// renderer, finished with glFinish) of 1280 x 768 pixels, on Mesa's software rasteriser when the
// machine has no GPU. Each scene is measured twice in one run: "update_only" (the director's frame
// without a renderer, the baseline) and "update_and_render". Iterations are timed in real time;
// the CPU column is the whole process's CPU time, the rasteriser's threads included.
// Counters: "draw_calls" per frame, "nodes" in the scene, "thread_cpu_ms", the drawing thread's
// own CPU time per frame (update, building the draw list, issuing GL calls), and "of_frame", the
// share of a 16.7 ms frame one frame takes in real time.
//   HomeScene: the game's home scene, settled after its entrance.
//   ParkMap: the park map, the scene with the most nodes (the balloon stand, the ticket booth and
//   the character choice have fewer), settled after it has entered.
//   MerryGoRound: the merry-go-round, settled after it has entered: its sheet lies both under and
//   over its other sheet's horses, so its quads are drawn in an order of their own.
//   BusyStage: a stage busier than any scene: a background, three batch nodes of 100 sprites
//   each looping moves and turns, 40 standalone sprites, a score label changing every frame and
//   a particle-like colour layer.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"
#include "home/MainSence.h"
#include "host/NativeEntries.h"
#include "rides/SKTrojan.h"
#include "shell/AppDelegate.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

engine::HeadlessStage::Options packagedResources() {
    engine::HeadlessStage::Options options;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
    return options;
}

// CPU time of the calling thread (the drawing thread) alone.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int countNodes(const engine::Node& node) {
    int count = 1;
    for (const auto& child : node.children()) count += countNodes(*child);
    return count;
}

// Steps director frames, with the renderer installed and each frame finished on the GPU when
// `render` is set.
void timeFrames(benchmark::State& state, engine::OffscreenRenderer& offscreen, bool render) {
    engine::Director& director = engine::Director::shared();
    director.setRenderer(render ? &offscreen.renderer() : nullptr);
    auto start = std::chrono::steady_clock::now();
    double threadStart = threadCpuSeconds();
    for (auto _ : state) {
        director.drawFrame();
        if (render) glFinish();
    }
    double threadSeconds = threadCpuSeconds() - threadStart;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    director.setRenderer(nullptr);
    state.counters["thread_cpu_ms"] = threadSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render ? offscreen.renderer().drawCalls() : 0;
    state.counters["nodes"] = director.runningScene() ? countNodes(*director.runningScene()) : 0;
    state.counters["of_frame"] = elapsed.count() / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void HomeScene(benchmark::State& state, bool render) {
    engine::HeadlessStage stage(packagedResources());
    auto offscreen = engine::OffscreenRenderer::create(1280, 768);
    if (!offscreen) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::Platform::setApplicationFactory([] { return new AppDelegate; });
    engine::Platform::surfaceCreated({1280, 768});
    nativePlayMovieEnd();
    stage.frames(90);
    timeFrames(state, *offscreen, render);
}

void ParkMap(benchmark::State& state, bool render) {
    engine::HeadlessStage stage(packagedResources());
    auto offscreen = engine::OffscreenRenderer::create(1280, 768);
    if (!offscreen) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::Director::shared().runWithScene(MainSence::scene());
    stage.frames(90);
    timeFrames(state, *offscreen, render);
}

void MerryGoRound(benchmark::State& state, bool render) {
    engine::HeadlessStage stage(packagedResources());
    auto offscreen = engine::OffscreenRenderer::create(1280, 768);
    if (!offscreen) return state.SkipWithError("no OpenGL ES context on this machine");
    engine::Director::shared().runWithScene(SKTrojan::scene());
    stage.frames(90);
    timeFrames(state, *offscreen, render);
}

engine::Action* loop(float beat) {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(beat, {30, 0}), engine::RotateBy::create(beat, 45),
        engine::MoveBy::create(beat, {-30, 0}), engine::RotateBy::create(beat, -45)));
}

void BusyStage(benchmark::State& state, bool render) {
    engine::HeadlessStage stage(packagedResources());
    auto offscreen = engine::OffscreenRenderer::create(1280, 768);
    if (!offscreen) return state.SkipWithError("no OpenGL ES context on this machine");
    auto* scene = engine::make<engine::Scene>();
    auto* layer = engine::make<engine::Layer>();
    scene->addChild(layer);
    auto* background = engine::Sprite::createWithFile("s81bg.jpg");
    background->setAnchorPoint({0, 0});
    background->setScaleX(1.25f);
    layer->addChild(background, -1);
    for (int b = 0; b < 3; ++b) {
        auto* batch = engine::SpriteBatchNode::create("home/unitMenu.png");
        for (int i = 0; i < 100; ++i) {
            auto* sprite = engine::Sprite::createWithTexture(batch->texture());
            sprite->setScale(0.2f);
            sprite->setPosition(static_cast<float>(40 + (i % 20) * 60),
                                static_cast<float>(100 + b * 200 + (i / 20) * 30));
            sprite->runAction(loop(0.4f + 0.02f * static_cast<float>(i % 7)));
            batch->addChild(sprite);
        }
        layer->addChild(batch, b);
    }
    for (int i = 0; i < 40; ++i) {
        auto* sprite = engine::Sprite::createWithFile("home/btnBg.png");
        sprite->setPosition(static_cast<float>(30 + i * 30), 700);
        sprite->setScale(0.3f);
        layer->addChild(sprite, 5);
    }
    auto* score = engine::Label::create("0", "ArialRoundedMTBold", 50);
    score->setPosition(1196, 718);
    layer->addChild(score, 99);
    int points = 0;
    score->schedule("count", [score, &points](float) { score->setText(std::to_string(++points)); });
    auto* veil = engine::make<engine::ColorLayer>(engine::Color4B{255, 255, 255, 60}, 1280, 300);
    layer->addChild(veil, 50);
    engine::Director::shared().runWithScene(scene);
    stage.frames(1);
    timeFrames(state, *offscreen, render);
}

void timing(benchmark::internal::Benchmark* b) {
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(HomeScene, update_only, false)->Apply(timing);
BENCHMARK_CAPTURE(HomeScene, update_and_render, true)->Apply(timing);
BENCHMARK_CAPTURE(ParkMap, update_only, false)->Apply(timing);
BENCHMARK_CAPTURE(ParkMap, update_and_render, true)->Apply(timing);
BENCHMARK_CAPTURE(MerryGoRound, update_only, false)->Apply(timing);
BENCHMARK_CAPTURE(MerryGoRound, update_and_render, true)->Apply(timing);
BENCHMARK_CAPTURE(BusyStage, update_only, false)->Apply(timing);
BENCHMARK_CAPTURE(BusyStage, update_and_render, true)->Apply(timing);

}  // namespace

BENCHMARK_MAIN();
