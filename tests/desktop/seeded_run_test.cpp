/*
 * Checks that a desktop session given a seed repeats itself: the engine's clock, the random draws
 * seeded from it and the positions of thrown particles. Each helper builds its own session, steps
 * it frame by frame and returns plain values, so the tests compare runs after their sessions are
 * gone. The clock is read through a free function and outlasts a session, so the first test also
 * checks it after the runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "desktop_run.h"
#include "engine/core/clock.h"
#include "engine/scene/particle_system.h"

namespace {

using desktoptest::DesktopRun;

// What a scene would do 2.5 s into a run: read the clock and seed its draws with it.
struct Draw {
    std::time_t now = 0;
    long first = 0;
};

Draw drawAfterTwoAndAHalfSeconds(const desktop::SessionOptions& options) {
    desktop::Session session(options, nullptr);
    session.launch();
    // 150 frames at 60 a second make 2.5 s, so a seed of 1000 reads as 1002: the half second is
    // dropped.
    for (int i = 0; i < 150; ++i) session.frame();
    Draw draw;
    // Read before the return, because the session's end puts the wall clock back.
    draw.now = engine::secondsNow();
    srand48(draw.now);
    draw.first = lrand48();
    return draw;
}

// The wall clock: between two readings of time() taken around it.
testing::AssertionResult readsTheWallClock() {
    std::time_t before = std::time(nullptr);
    std::time_t now = engine::secondsNow();
    std::time_t after = std::time(nullptr);
    // Both ends count, so a second that turns over between the readings does not fail the check.
    if (before <= now && now <= after) return testing::AssertionSuccess();
    return testing::AssertionFailure() << now << " is not between " << before << " and " << after;
}

TEST_F(DesktopRun, APinnedClockGivesTheSameDraw) {
    desktop::SessionOptions o = options();
    o.seed = 1000;
    Draw first = drawAfterTwoAndAHalfSeconds(o);
    Draw again = drawAfterTwoAndAHalfSeconds(o);
    EXPECT_EQ(first.now, 1002) << "the seed plus the whole seconds of game time";
    EXPECT_EQ(again.now, first.now);
    EXPECT_EQ(again.first, first.first);

    o.seed = 2000;
    Draw other = drawAfterTwoAndAHalfSeconds(o);
    EXPECT_EQ(other.now, 2002);
    EXPECT_NE(other.first, first.first);

    EXPECT_TRUE(readsTheWallClock()) << "a run's end puts the wall clock back";
    o.pinClock = false;
    // Stays alive through the next check, which has to run while an unpinned session exists.
    desktop::Session window(o, nullptr);
    EXPECT_TRUE(readsTheWallClock()) << "a window's session";
}

// A fountain of particles, each thrown its own way.
constexpr const char* kFountain = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2</real>
<key>angle</key><real>90</real>
<key>angleVariance</key><real>60</real>
<key>speed</key><real>100</real>
<key>speedVariance</key><real>40</real>
<key>sourcePositionVariancex</key><real>20</real>
<key>startParticleSize</key><real>8</real>
<key>startParticleSizeVariance</key><real>4</real>
</dict></plist>
)";

// Where the particles are after half a second of a run, whatever the runs before it drew.
std::vector<engine::Point> particlesOfARun(const desktop::SessionOptions& options,
                                           const std::string& description) {
    desktop::Session session(options, nullptr);
    engine::RefPtr<engine::Node> stage = engine::make<engine::Node>();
    stage->onEnter();
    auto* system = engine::ParticleSystem::create(description);
    stage->addChild(system);
    for (int i = 0; i < 30; ++i) session.frame();
    std::vector<engine::Point> at;
    // Copies the positions out while the stage still holds the system; the plain pointer is not
    // used once the children are removed.
    for (const auto& particle : system->particles()) at.push_back(particle.position);
    stage->removeAllChildren();
    stage->onExit();
    return at;
}

TEST_F(DesktopRun, ParticlesRepeatWithTheSeed) {
    std::string description = scratch.file("fountain.plist");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // run reads it.
    std::ofstream(description) << kFountain;
    desktop::SessionOptions o = options();
    o.seed = 7;
    std::vector<engine::Point> first = particlesOfARun(o, description);
    // Without a minimum, two empty lists would pass as equal.
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(particlesOfARun(o, description), first);
    o.seed = 8;
    EXPECT_NE(particlesOfARun(o, description), first);
}

}  // namespace
