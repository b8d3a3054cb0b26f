// The bumper cars and the merry-go-round played whole by scripts from their loader values and back
// to the park map, with nothing missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_run.h"

namespace {

using desktoptest::countAudio;
using desktoptest::DesktopRun;
using desktoptest::ofType;

// The last scene is the park map, which plays its music, and nothing stops it before the run's last
// frame (where the end of the run stops the director and with it the music).
void expectParkMapMusicPlaying(const std::vector<Json::Value>& events) {
    std::size_t lastScene = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]["type"] == "scene") lastScene = i;
    ASSERT_EQ(events[lastScene]["layer"], "MainSence");
    int lastFrame = events.back()["frame"].asInt();
    ASSERT_GT(lastFrame, events[lastScene]["frame"].asInt() + 60) << "the run goes on a while on the map";
    bool playing = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json::Value& e = events[i];
        if (e["type"] != "audio" || e["frame"].asInt() == lastFrame) continue;
        if (e["op"] == "playMusic") playing = e["file"] == "s82backgroundmusic.mp3";
        if (e["op"] == "stopMusic") playing = false;
    }
    EXPECT_TRUE(playing);
}

// Two riders into the cars, ten rams of the left car into the right one, the win, a rider seated in
// the new game, then the back button.
std::string bumperCarsScript() {
    std::string script =
        "wait 1.5\n"
        "expect-scene VTMainScene\n"
        "open-scene 3\n"
        "wait 1.2\n"
        "expect-scene SKBumperCar\n"
        "drag-node 10 255 592 0.5\n"
        "wait 0.5\n"
        "drag-node 11 769 592 0.5\n"
        "wait 4\n";
    for (int ram = 1; ram <= 10; ++ram) script += "tap-node 6\nwait 1.3\n";
    // The new game: the cayman, still at its place, sits in the empty left car.
    return script +
           "wait 2.5\n"
           "expect-scene SKBumperCar\n"
           "drag-node 13 255 592 0.5\n"
           "tap 49 733\n"
           "wait 1\n"
           "expect-scene MainSence\n"
           "wait 2\n";
}

TEST_F(DesktopRun, TheBumperCarsPlayAWholeGameFromTheirLoaderValueAndBack) {
    Result run = play(bumperCarsScript());
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87elebumper.mp3"), 1);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87sheepbumper.mp3"), 1);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87eleletsgoon.mp3"), 1);
    EXPECT_EQ(countAudio(run.events, "playEffect", "pubbumpercars.wav"), 10);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87crash.mp3"), 10);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87win.mp3"), 1);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s87crocbumper.mp3"), 1) << "seated in the new game";
    EXPECT_EQ(countAudio(run.events, "playMusic", "s87backgroundmusic.mp3"), 1);
    expectParkMapMusicPlaying(run.events);
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

// All five riders onto their horses, two rides, then the back button.
constexpr const char* kMerryGoRound =
    "wait 1.5\n"
    "expect-scene VTMainScene\n"
    "open-scene 2\n"
    "wait 1.2\n"
    "expect-scene SKTrojan\n"
    "drag-node 10 @2010 0.5\n"
    "drag-node 11 @2011 0.5\n"
    "drag-node 12 @2012 0.5\n"
    "drag-node 13 @2013 0.5\n"
    "drag-node 14 @2014 0.5\n"
    "wait 2.5\n"
    "drag 300 650 500 650 0.3\n"
    "wait 9.5\n"
    "drag 300 650 500 650 0.3\n"
    "wait 9.5\n"
    "tap 49 733\n"
    "wait 1\n"
    "expect-scene MainSence\n"
    "wait 2\n";

TEST_F(DesktopRun, TheMerryGoRoundSeatsEveryoneRidesTwiceAndGoesBack) {
    Result run = play(kMerryGoRound);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s84right.wav"), 6) << "five drops, and the child's voice";
    EXPECT_EQ(countAudio(run.events, "playEffect", "s84wrong.mp3"), 0);
    EXPECT_EQ(countAudio(run.events, "playEffect", "s84merrytrun.wav"), 24) << "twelve turns a ride";
    EXPECT_EQ(countAudio(run.events, "playEffect", "s84allright.mp3"), 3)
        << "after seating and after each ride";
    EXPECT_EQ(countAudio(run.events, "playEffect", "s84catlestgoon.mp3"), 3);
    expectParkMapMusicPlaying(run.events);
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

}  // namespace
