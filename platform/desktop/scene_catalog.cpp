/*
 * Lists the scenes that can be built without the loader and looks them up by script name, for the
 * script parser and the scene tour. It also plays a session forward until a loader has handed over
 * to its scene.
 */
#include "platform/desktop/scene_catalog.h"

#include "engine/core/director.h"
#include "home/GoalSence.h"
#include "home/MainSence.h"
#include "home/UnitSence.h"
#include "home/VTMainScene.h"
#include "shell/SKWinLayer.h"
#include "words/SKFollowRead.h"

namespace desktop {

// className has to equal what the built layer reports, because the tour uses it to skip classes
// already shown. The tour also visits the rows in this order.
const DirectScene kDirectScenes[] = {
    {"home", "home", "VTMainScene", VTMainScene::scene},
    {"map", "park map", "MainSence", MainSence::scene},
    {"goal", "goal page", "GoalSence", GoalSence::scene},
    {"unit", "unit page", "UnitSence", UnitSence::scene},
    {"follow-read", "follow-read", "SKFollowRead", [] { return SKFollowRead::scene(true); }},
    {"win", "win layer", "SKWinLayer", SKWinLayer::scene},
};
const int kDirectSceneCount = sizeof(kDirectScenes) / sizeof(kDirectScenes[0]);

const DirectScene* findDirectScene(const std::string& scriptName) {
    for (const DirectScene& direct : kDirectScenes)
        if (scriptName == direct.scriptName) return &direct;
    return nullptr;
}

std::string directSceneNames() {
    std::string names;
    for (const DirectScene& direct : kDirectScenes)
        names += (names.empty() ? "" : ", ") + std::string(direct.scriptName);
    return names;
}

// The longest a loader is given to preload and fade over to its scene.
constexpr double kLoaderSeconds = 10;

// During the fade the running scene is the transition, whose layer has no class.
void playUntilLoaded(Session& session) {
    // An interval of 1/60 s gives about 600 frames, which bounds the loop if no scene ever
    // appears.
    const int limit = static_cast<int>(kLoaderSeconds / engine::Director::shared().animationInterval());
    for (int i = 0; i < limit; ++i) {
        std::string running = runningLayerClass();
        // An empty name is the fade and SKLoading the loader itself; any other class ends the
        // wait.
        if (!running.empty() && running != "SKLoading") return;
        session.frame();
    }
}

}  // namespace desktop
