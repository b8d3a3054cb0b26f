/*
 * Plays one scripted visit to the snack store and checks the sounds and scenes it leaves in the
 * event log. A filter cuts the log down to the effects played in the store, which are compared
 * with a fixed list. The same script is then played again, and the two logs must agree event by
 * event.
 */
#include <gtest/gtest.h>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::ofType;

// From the park map (through the loader) into the snack store, as the girl: an ice cream from
// machine A eaten in four bites, a box of popcorn eaten in four, then back to the map.
constexpr const char* kSnackStore =
    "# The snack store: an ice cream and a popcorn eaten, then back to the park map.\n"
    "wait 1.2\n"
    "expect-scene VTMainScene\n"
    "open-scene 11\n"
    "wait 1\n"
    "expect-scene MainSence\n"
    "tap-node 9\n"
    "wait 1.5\n"
    "expect-scene SCStore\n"
    "# machine A; the longest ice cream lands 4.8 s after the touch\n"
    "tap-node 1\n"
    "wait 5\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "wait 1\n"
    "# the popcorn machine; the box lands 3.7 s after the touch\n"
    "tap-node 151\n"
    "wait 4\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "frames 5\n"
    "tap-node 1000\n"
    "wait 1.5\n"
    "back\n"
    "wait 0.5\n"
    "expect-scene MainSence\n";

// The effects played from the store's entry to its leaving.
std::vector<std::string> storeEffects(const std::vector<Json::Value>& events) {
    std::vector<std::string> effects;
    bool inStore = false;
    for (const Json::Value& e : events) {
        // Set anew at each scene event and kept between them, so effects count from the SCStore
        // event until a scene with another layer; what plays before that event is left out.
        if (e["type"] == "scene") inStore = e["layer"] == "SCStore";
        if (inStore && e["type"] == "audio" && e["op"] == "playEffect")
            effects.push_back(e["file"].asString());
    }
    return effects;
}

TEST_F(DesktopRun, TheSnackStoreServesAnIceCreamAndAPopcornAndGoesBackToTheMapTheSameWayEveryRun) {
    Result run = play(kSnackStore);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(ofType(run.events, "missing").empty());
    // Order and number both count: the four ice cream taps leave four s85eatice.wav, the four
    // popcorn taps three s85eatpopcorn.wav, and each snack ends with s85girlyummy.mp3.
    EXPECT_EQ(storeEffects(run.events),
              (std::vector<std::string>{"s85ponitice.mp3", "s85letsice.mp3", "pubicecream.wav",
                                        "s85eatice.wav", "s85eatice.wav", "s85eatice.wav", "s85eatice.wav",
                                        "s85girlyummy.mp3", "s85pointpop.wav", "s85letspop.mp3",
                                        "s85popdown.mp3", "pubpopcorn.wav", "s85eatpopcorn.wav",
                                        "s85eatpopcorn.wav", "s85eatpopcorn.wav", "s85girlyummy.mp3"}));
    std::vector<std::string> scenes;
    for (const Json::Value& e : ofType(run.events, "scene")) scenes.push_back(e["layer"].asString());
    // Guards the end() - 3 below, which would step before the start of a shorter list.
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 3, scenes.end()),
              (std::vector<std::string>{"SKLoading", "SCStore", "MainSence"}));

    Result again = play(kSnackStore);
    // Sizes first, since the loop indexes both logs by the first one's length.
    ASSERT_EQ(again.events.size(), run.events.size());
    for (std::size_t i = 0; i < run.events.size(); ++i)
        ASSERT_EQ(again.events[i], run.events[i]) << "event " << i << " differs";
}

}  // namespace
