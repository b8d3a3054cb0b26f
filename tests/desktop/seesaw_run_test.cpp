#include <gtest/gtest.h>

#include "desktop_run.h"

namespace {

using desktoptest::countAudio;
using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// From the park map onto the seesaw: a touch on the board, the elephant on the left (the seesaw tips),
// the cat, the dog and the crocodile on the right (they ride, the three ending down), the cat taken off
// again (the elephant's side goes down), and the back button to a new park map.
constexpr const char* kSeesawRide =
    "wait 1.5\n"
    "open-scene 11\n"
    "wait 1\n"
    "expect-scene MainSence\n"
    "tap-node 110\n"
    "wait 2.5\n"
    "expect-scene SCSeesaw\n"
    "tap 484 379\n"
    "wait 2.2\n"
    "drag 300 167 210 470 0.4\n"
    "wait 1.5\n"
    "drag 722 87 770 470 0.4\n"
    "wait 1.5\n"
    "drag 486 89 770 470 0.4\n"
    "wait 1.5\n"
    "drag 832 145 770 470 0.4\n"
    "wait 5.5\n"
    "drag 703 441 700 120 0.5\n"
    "wait 1.5\n"
    "tap 64 719\n"
    "wait 2\n"
    "expect-scene MainSence\n";

TEST_F(DesktopRun, TheSeesawPlaysFromTheMapThroughATipAndARideAndBackWithNothingMissing) {
    Result run = play(kSeesawRide);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "MainSence"},
                                     {"audio", "file", "pubseesaw.wav"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "SCSeesaw"},
                                     {"audio", "file", "pubseesaw.wav"},
                                     {"audio", "file", "s83raiseup.wav"},
                                     {"audio", "file", "s83seesawupdown.wav"},
                                     {"audio", "file", "s83eleletsgoon.mp3"},
                                     {"audio", "file", "s83sitdown.wav"},
                                     {"audio", "file", "s83crocletsgoon.mp3"},
                                     {"audio", "file", "s83sitdown.wav"},
                                     {"audio", "file", "basebackaudio.mp3"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "MainSence"}}));
    EXPECT_EQ(countAudio(run.events, "playEffect", "s83sitdown.wav"), 6)
        << "a tip, a ride of five swings with four sounds, and a tip back";
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

}  // namespace
