#include "platform/desktop/scene_tour.h"

#include <cmath>
#include <set>

#include "engine/core/director.h"
#include "home/GoalSence.h"
#include "home/MainSence.h"
#include "home/UnitSence.h"
#include "home/VTMainScene.h"
#include "platform/desktop/script_runner.h"
#include "shell/SKLoading.h"
#include "shell/SKWinLayer.h"
#include "words/SKFollowRead.h"

namespace desktop {
namespace {

// The class is named so a scene a loader value already showed is not built a second time.
struct DirectScene {
    const char* name;
    const char* className;
    engine::Scene* (*build)();
};

const DirectScene kDirectScenes[] = {
    {"home", "VTMainScene", VTMainScene::scene},
    {"park map", "MainSence", MainSence::scene},
    {"goal page", "GoalSence", GoalSence::scene},
    {"unit page", "UnitSence", UnitSence::scene},
    {"follow-read", "SKFollowRead", [] { return SKFollowRead::scene(true); }},
    {"win layer", "SKWinLayer", SKWinLayer::scene},
};

// The loader's values run from the practice quiz to the reward.
constexpr int kFirstValue = SCENE_PRACTICE, kLastValue = SCENE_REWARD;
// The longest a loader is given to preload and fade over to its scene.
constexpr double kLoaderSeconds = 10;

void frames(Session& session, double seconds) {
    int count = static_cast<int>(std::ceil(seconds / engine::Director::shared().animationInterval()));
    for (int i = 0; i < count; ++i) session.frame();
}

// The loader has handed over once a scene with a layer of another class runs.
void untilLoaded(Session& session) {
    const int limit = static_cast<int>(kLoaderSeconds / engine::Director::shared().animationInterval());
    for (int i = 0; i < limit; ++i) {
        std::string running = runningLayerClass();
        if (!running.empty() && running != "SKLoading") return;
        session.frame();
    }
}

}  // namespace

void tourScenes(Session& session, double settleSeconds, const std::function<void(const TourStop&)>& atStop) {
    engine::Director& director = engine::Director::shared();
    session.launch();
    frames(session, 1.5);
    std::set<std::string> shown;
    auto stop = [&](const std::string& reachedBy) {
        frames(session, settleSeconds);
        TourStop seen{runningLayerClass(), reachedBy};
        shown.insert(seen.className);
        atStop(seen);
    };
    for (int value = kFirstValue; value <= kLastValue && !director.hasEnded(); ++value) {
        if (!SKLoading::canBuild(static_cast<SCENE_VALUE>(value))) continue;
        director.replaceScene(SKLoading::scene(static_cast<SCENE_VALUE>(value)));
        session.frame();
        untilLoaded(session);
        stop("loader value " + std::to_string(value));
    }
    for (const DirectScene& direct : kDirectScenes) {
        if (director.hasEnded()) break;
        if (shown.count(direct.className)) continue;
        director.replaceScene(direct.build());
        session.frame();
        stop(std::string("direct: ") + direct.name);
    }
}

}  // namespace desktop
