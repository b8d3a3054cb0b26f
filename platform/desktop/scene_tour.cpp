/*
 * Drives a session through the scenes of the build and calls back at each one after it has
 * settled. Loader values come first and the direct scenes after them, with a shared set of shown
 * classes keeping the second pass from repeating the first. Both passes stop once the director has
 * ended.
 */
#include "platform/desktop/scene_tour.h"

#include <cmath>
#include <set>

#include "engine/core/director.h"
#include "platform/desktop/scene_catalog.h"
#include "platform/desktop/script_runner.h"
#include "shell/SKLoading.h"

namespace desktop {
namespace {

// The loader's values run from the practice quiz to the reward.
constexpr int kFirstValue = SCENE_PRACTICE, kLastValue = SCENE_REWARD;

// Rounds up so that at least `seconds` pass: 2.5 s at an interval of 0.04 s is 62.5, so 63 frames.
void frames(Session& session, double seconds) {
    int count = static_cast<int>(std::ceil(seconds / engine::Director::shared().animationInterval()));
    for (int i = 0; i < count; ++i) session.frame();
}

}  // namespace

void tourScenes(Session& session, double settleSeconds, const std::function<void(const TourStop&)>& atStop) {
    engine::Director& director = engine::Director::shared();
    session.launch();
    frames(session, 1.5);
    std::set<std::string> shown;
    // The class is read after settling, so the stop reports the scene running at that moment.
    auto stop = [&](const std::string& reachedBy) {
        frames(session, settleSeconds);
        TourStop seen{runningLayerClass(), reachedBy};
        shown.insert(seen.className);
        atStop(seen);
    };
    for (int value = kFirstValue; value <= kLastValue && !director.hasEnded(); ++value) {
        if (!SKLoading::canBuild(static_cast<SCENE_VALUE>(value))) continue;
        director.replaceScene(SKLoading::scene(static_cast<SCENE_VALUE>(value)));
        // Gives the loader a frame to take over. playUntilLoaded() returns at once if it still
        // sees the previous scene's class.
        session.frame();
        playUntilLoaded(session);
        stop("loader value " + std::to_string(value));
    }
    // Each class once: a scene a loader value already showed is not built a second time.
    for (int i = 0; i < kDirectSceneCount; ++i) {
        const DirectScene& direct = kDirectScenes[i];
        if (director.hasEnded()) break;
        if (shown.count(direct.className)) continue;
        director.replaceScene(direct.build());
        session.frame();
        stop(std::string("direct: ") + direct.label);
    }
}

}  // namespace desktop
