/*
 * Drives ParticleSystem through its whole life without a window: a description file is written, a
 * system is made from it, put on a running stage and stepped at a fixed frame length. The tests
 * then read back its particles, parent, texture and blend function, together with the log lines
 * and missing-asset names the fixture gathers through a listener and a hook. Those two lists are
 * part of most verdicts, since a good file must leave the log empty and a bad one must add exactly
 * one line. Time moves only when a test steps frames, so each frame bound follows from the
 * durations and lifetimes in the description.
 */
#include "engine/scene/particle_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/scheduler.h"
#include "engine/render/png_writer.h"
#include "support/packed_bytes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::base64Lines;
using testing::deflated;
using testing::Wrapper;
// Sixty steps make a second, so frame counts below convert directly: 30 frames are 0.5 s, and the
// longest default lifetime of 0.3 s is 18 frames.
constexpr float kFrame = 1.0f / 60;

// A fresh folder for description files, clean singletons, a seeded random source, a running stage,
// and frames stepped as the director steps them.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in the string's own buffer, so the pattern has to be a
        // mutable string, and afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "merrivale-particles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        setLogToStderr(false);
        listener_ = addLogListener([this](const std::string& line) { logLines.push_back(line); });
        setMissingAssetHook([this](const char*, const std::string& name) { missing.push_back(name); });
        resetSingletons();
        srand48(7);
        // No director runs here, so the stage is entered by hand. Systems added to it start
        // stepping because it is already running; one left off the stage stays frozen.
        stage = make<Node>();
        stage->onEnter();
    }

    // The listener and the hook both capture this fixture, so they must be gone before it is
    // destroyed. They are taken off after the stage and the singletons are cleared, so anything
    // reported meanwhile still reaches live vectors.
    void TearDown() override {
        stage->removeAllChildren();
        stage->onExit();
        stage = nullptr;
        resetSingletons();
        setMissingAssetHook(nullptr);
        removeLogListener(listener_);
        setLogToStderr(true);
        std::error_code ignored;
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        fs::remove_all(folder_, ignored);
    }

    // Runs both before and after a test, so neither inherits scheduled updates, actions or cached
    // textures from the other. The pool is drained last to drop what the three resets may have
    // left in it.
    static void resetSingletons() {
        ActionManager::shared().reset();
        Scheduler::shared().reset();
        TextureCache::shared().reset();
        ReleasePool::shared().drain();
    }

    // Writes a description: a short burst of 40 particles living 0.25 s, emitted for `duration`
    // seconds, with `changes` over those keys (an empty value leaves a key out). Returns its path.
    std::string writeDescription(const std::string& name, float duration,
                                 const std::map<std::string, std::string>& changes = {}) {
        // With these defaults a particle lives 0.2 to 0.3 s, and the frame limits in the tests are
        // worked out from that. Changing the lifespan or its variance means working them out
        // again.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "40"},
            {"duration", std::to_string(duration)},
            {"particleLifespan", "0.25"},
            {"particleLifespanVariance", "0.05"},
            {"angle", "90"},
            {"angleVariance", "30"},
            {"speed", "120"},
            {"speedVariance", "20"},
            {"gravityx", "0"},
            {"gravityy", "-200"},
            {"sourcePositionVariancex", "5"},
            {"sourcePositionVariancey", "5"},
            {"startParticleSize", "16"},
            {"finishParticleSize", "4"},
            {"startColorRed", "1"},
            {"startColorGreen", "0.8"},
            {"startColorBlue", "0.2"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorGreen", "0"},
            {"finishColorBlue", "0"},
            {"finishColorAlpha", "0"},
            {"emitterType", "0"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "771"},
        };
        // Overwrites a default or adds a new key. An empty value also replaces the default here,
        // and the loop below then skips it.
        for (auto& [key, value] : changes) keys[key] = value;
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (auto& [key, value] : keys) {
            if (value.empty()) continue;
            // A prefix test: keys starting with "texture" are written as strings, the others as
            // reals. Values go into the XML unescaped, so they must not contain markup characters.
            bool text = key.rfind("texture", 0) == 0;
            xml += "<key>" + key + "</key><" + (text ? "string>" : "real>") + value + "</" +
                   (text ? "string>" : "real>") + "\n";
        }
        xml += "</dict>\n</plist>\n";
        std::string path = folder_ + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. It does not create folders: a name such as
        // "effects/win.plist" needs its folder made first.
        std::ofstream(path) << xml;
        return path;
    }

    // Draining after each update drops pooled references between steps, not just at the end. A
    // test that looks at a system after it may have left the stage therefore holds it in a RefPtr.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Scheduler::shared().update(kFrame);
            ReleasePool::shared().drain();
        }
    }

    // Steps frames until the system has left the stage (or `limit` frames); returns the frames stepped.
    int framesUntilDetached(ParticleSystem* system, int limit) {
        // A result equal to `limit` can mean the system is still attached, so callers expect a
        // number below the limit they pass. A system with no parent gives 0.
        int stepped = 0;
        while (system->parent() && stepped < limit) {
            frames(1);
            ++stepped;
        }
        return stepped;
    }

    RefPtr<Node> stage;
    std::string folder_;
    // Everything logged since set-up, or since the test last cleared it.
    std::vector<std::string> logLines;
    // Names handed to the missing-asset hook, in the order they were reported.
    std::vector<std::string> missing;

private:
    int listener_ = 0;
};

TEST_F(ParticleTest, FiniteSystemRemovesItselfOnceItsDurationHasPassedAndItsParticlesDied) {
    RefPtr<ParticleSystem> system = ParticleSystem::create(writeDescription("crash.plist", 0.5f));
    system->setAutoRemoveOnFinish(true);
    system->setPosition(640, 384);
    stage->addChild(system.get(), 5, 100);

    // The peak is tracked over the 30 frames that make up the 0.5 s duration, because the count at
    // one moment could miss an overshoot of the maximum.
    size_t most = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        most = std::max(most, system->particles().size());
    }
    EXPECT_GT(most, 20u);
    EXPECT_LE(most, 40u) << "never more than maxParticles";
    EXPECT_EQ(system->parent(), stage.get()) << "still emitting at 0.5 s";

    // The longest life is 0.25 + 0.05 = 0.3 s, or 18 frames; one more is allowed for the step that
    // notices the last death. At least one frame must be left, as the system was still attached
    // above.
    int more = framesUntilDetached(system.get(), 120);
    EXPECT_GE(more, 1);
    EXPECT_LE(more, 19) << "the last particles live at most 0.3 s";
    EXPECT_EQ(stage->getChildByTag(100), nullptr);
    EXPECT_TRUE(system->isFinished());
    EXPECT_FALSE(system->isRunning());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ParticleTest, HugeCountsAndSizesAreCappedWithOneLineEach) {
    // Each value lies outside what is accepted, with negative ones among them, so the caps must
    // hold on magnitude and not just on large positive numbers.
    const std::map<std::string, std::string> huge = {
        {"maxParticles", "2147483647"},         {"startParticleSize", "1e30"},
        {"startParticleSizeVariance", "-3e38"}, {"finishParticleSize", "-1e30"},
        {"finishParticleSizeVariance", "5000"}, {"sourcePositionVariancex", "3e38"},
        {"sourcePositionVariancey", "-1e9"},
    };
    auto* system = ParticleSystem::create(writeDescription("huge.plist", -1, huge));
    EXPECT_EQ(system->maxParticles(), ParticleSystem::kMaxParticles);
    for (const auto& [key, value] : huge) {
        int lines = 0;
        // The spaces around the key matter: without them "startParticleSize" would also match the
        // line about "startParticleSizeVariance" and be counted twice.
        for (const std::string& line : logLines) lines += line.find(" " + key + " ") != std::string::npos;
        EXPECT_EQ(lines, 1) << key;
    }
    // Together with the count per key, this rules out extra lines about anything else.
    EXPECT_EQ(logLines.size(), huge.size());

    stage->addChild(system);
    frames(5);
    ASSERT_FALSE(system->particles().empty());
    EXPECT_LE(system->particles().size(), static_cast<size_t>(ParticleSystem::kMaxParticles));
    for (const ParticleSystem::Particle& p : system->particles()) {
        ASSERT_LE(p.size, 2 * ParticleSystem::kMaxSize) << "the start size and its variance, each capped";
        // The source variance is capped at kMaxSize, and the 100 leaves room for movement: at no
        // more than 140 points/s, 5 frames carry a particle about 12 points.
        ASSERT_LE(std::fabs(p.position.x), ParticleSystem::kMaxSize + 100);
    }
}

// However many particles a scene emits, its own draws are what its seed made them; the particles
// follow their own seed.
TEST_F(ParticleTest, ParticlesLeaveTheGamesDrawsAlone) {
    // Reseeds both generators, runs 30 frames, and returns the particle positions with the next
    // draw from the game's generator. Had the particles taken even one draw from it, that number
    // would differ from the first draw after srand48(7).
    auto burst = [this](long particleSeed) {
        ParticleSystem::seedRandom(particleSeed);
        srand48(7);
        auto* system = ParticleSystem::create(writeDescription("fountain.plist", -1));
        stage->addChild(system);
        frames(30);
        std::vector<Point> at;
        for (const ParticleSystem::Particle& p : system->particles()) at.push_back(p.position);
        system->removeFromParent(true);
        return std::make_pair(at, lrand48());
    };
    // The reference value: the first draw after the same seed, with no particles in between.
    srand48(7);
    const long untouched = lrand48();

    auto [first, gameDraw] = burst(3);
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(gameDraw, untouched) << "the particles took no draw from the game's generator";
    auto [again, gameDrawAgain] = burst(3);
    EXPECT_EQ(again, first) << "the same particle seed, the same particles";
    EXPECT_EQ(gameDrawAgain, untouched);
    // Another seed must give other positions; otherwise the equality above could hold simply
    // because the particles ignore their seed.
    EXPECT_NE(burst(4).first, first);
}

// Emission of 0.1 s plus at most 0.3 s of life ends by about frame 24, so 60 frames are well past
// the finish and only the unset auto-remove keeps the system attached.
TEST_F(ParticleTest, FinishedSystemWithoutAutoRemoveStays) {
    auto* system = ParticleSystem::create(writeDescription("burst.plist", 0.1f));
    stage->addChild(system);
    frames(60);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->parent(), stage.get());
}

// 600 frames are 10 s, over 30 times the longest particle life, so particles still present at the
// end must have been emitted long after the start.
TEST_F(ParticleTest, InfiniteSystemNeverFinishes) {
    auto* system = ParticleSystem::create(writeDescription("fountain.plist", -1));
    system->setAutoRemoveOnFinish(true);
    stage->addChild(system);
    frames(600);
    EXPECT_EQ(system->parent(), stage.get());
    EXPECT_TRUE(system->isActive());
    EXPECT_FALSE(system->particles().empty());
}

TEST_F(ParticleTest, HiddenSystemStillSimulates) {
    RefPtr<ParticleSystem> system = ParticleSystem::create(writeDescription("crash.plist", 0.5f));
    system->setAutoRemoveOnFinish(true);
    system->setVisible(false);
    stage->addChild(system.get());
    frames(10);
    EXPECT_FALSE(system->particles().empty());
    // Shown 0.1 s later, as a call-back step does: the burst is already under way.
    system->setVisible(true);
    // The full run is 0.5 s + 0.3 s = 48 frames, and 10 were spent hidden, which leaves 38. Had
    // the burst begun only when shown, it would need 30 frames of emission plus at least 12 of
    // life, which is over 40.
    EXPECT_LE(framesUntilDetached(system.get(), 120), 40);
}

TEST_F(ParticleTest, FrozenOffTheStageAndStartsWhenItEnters) {
    RefPtr<ParticleSystem> system = ParticleSystem::create(writeDescription("crash.plist", 0.5f));
    system->setAutoRemoveOnFinish(true);
    // Two seconds, four times the duration, so a system that ran off the stage would have finished
    // by now.
    frames(120);
    EXPECT_TRUE(system->particles().empty()) << "nothing before it enters the stage";
    EXPECT_TRUE(system->isActive());

    stage->addChild(system.get());
    frames(10);
    ASSERT_FALSE(system->particles().empty());
    system->removeFromParent(false);
    // A copy, not a reference, so that it keeps the state at the moment of removal to compare with
    // later.
    std::vector<ParticleSystem::Particle> before = system->particles();
    frames(120);
    ASSERT_EQ(system->particles().size(), before.size()) << "paused off the stage";
    EXPECT_EQ(system->particles()[0].position, before[0].position);

    stage->addChild(system.get());
    // The 10 frames before the removal still count, so at most about 38 of the 48 remain; the 120
    // frames off the stage add nothing.
    EXPECT_LE(framesUntilDetached(system.get(), 120), 40) << "and finishes once it is back";
    EXPECT_EQ(system->parent(), nullptr);
}

TEST_F(ParticleTest, ParticlesMoveGrowAndFadeOverTheirLife) {
    // One particle a frame straight up at 100 points/s against gravity 100, no variance.
    auto* system = ParticleSystem::create(writeDescription("steady.plist", -1,
                                                           {{"maxParticles", "120"},
                                                            {"particleLifespan", "1"},
                                                            {"particleLifespanVariance", "0"},
                                                            {"angleVariance", "0"},
                                                            {"speed", "100"},
                                                            {"speedVariance", "0"},
                                                            {"gravityy", "-100"},
                                                            {"sourcePositionVariancex", "0"},
                                                            {"sourcePositionVariancey", "0"},
                                                            {"startParticleSize", "10"},
                                                            {"finishParticleSize", "30"},
                                                            {"startColorGreen", "0"},
                                                            {"startColorBlue", "0"},
                                                            {"finishColorBlue", "1"},
                                                            {"finishColorRed", "0"}}));
    stage->addChild(system);
    // The first step is taken alone to check that a particle is born in it, so that the 29 after
    // it bring that particle to exactly 30 steps.
    frames(1);
    ASSERT_FALSE(system->particles().empty());
    frames(29);
    // The first particle has had 30 steps of 1/60 s: y = Σ (100 − 100·i/60)/60 for i = 1..30.
    const ParticleSystem::Particle& first = system->particles()[0];
    // The speed term gives 30 · 100/60 = 50, and the numbers 1 to 30 add up to 465, so gravity
    // takes off 12.92 and leaves about 37.08. Moving before applying gravity would sum 0 to 29
    // instead and give 37.92, outside the tolerance of 0.5.
    float expectedY = 50 - 100.0f * 465 / 3600;
    EXPECT_NEAR(first.position.y, expectedY, 0.5f);
    EXPECT_NEAR(first.position.x, 0, 1e-3f);
    // Half the 1 s life has passed, so each value is midway: size between 10 and 30, red and alpha
    // falling from 1 to 0, blue rising from 0 to 1. A frame changes a colour by 1/60, about 0.017,
    // so 0.02 forgives one step but not two.
    EXPECT_NEAR(first.size, 20, 0.5f);
    EXPECT_NEAR(first.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(first.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(first.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(first.timeToLive, 0.5f, 0.02f);
    frames(60);
    // Past the first lifetime, particles die as fast as new ones come: rate × life = 120.
    EXPECT_LE(system->particles().size(), 120u);
    EXPECT_GE(system->particles().size(), 110u);
}

TEST_F(ParticleTest, BlendingFromTheFileAndTheAdditiveSwitch) {
    auto* normal = ParticleSystem::create(writeDescription("normal.plist", 1));
    EXPECT_FALSE(normal->isBlendAdditive());
    normal->setBlendAdditive(true);
    EXPECT_TRUE(normal->isBlendAdditive());
    // Switching to additive leaves the source factor as the file gave it.
    EXPECT_EQ(normal->blendFunc().source, BlendFunc::kSrcAlpha);

    auto* additive =
        ParticleSystem::create(writeDescription("flash.plist", 1, {{"blendFuncDestination", "1"}}));
    EXPECT_TRUE(additive->isBlendAdditive());
    // Switching off does not bring back the file's own destination, which was additive already; it
    // sets the ordinary one.
    additive->setBlendAdditive(false);
    EXPECT_EQ(additive->blendFunc().destination, BlendFunc::kOneMinusSrcAlpha);
}

TEST_F(ParticleTest, TextureNamedByTheFileIsLoadedBesideIt) {
    // Made before the description is written into it. The picture is put only here, not in the
    // folder above, so it is found only if its name is resolved against the description's own
    // folder.
    fs::create_directories(folder_ + "effects");
    fs::copy_file(std::string(MERRIVALE_SOURCE_DIR) + "/tests/fixtures/images/photo-17x9.jpg",
                  folder_ + "effects/spark.jpg");
    std::string path = writeDescription("effects/win.plist", 1, {{"textureFileName", "spark.jpg"}});
    auto* system = ParticleSystem::create(path);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->pixelWidth(), 17);
    EXPECT_TRUE(logLines.empty());
}

// The bytes of a w x h PNG of one colour.
std::vector<std::uint8_t> pngBytes(const std::string& folder, int width, int height) {
    // All four channels of each pixel are 200, the value the embedded-texture test looks for in
    // the decoded pixels. Each call overwrites the same picture.png.
    DecodedImage image{width, height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200)};
    std::string path = folder + "picture.png";
    EXPECT_TRUE(writePng(path, image));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The PNG with its header changed to claim another size (and its checksum mended to match).
std::vector<std::uint8_t> pngClaiming(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height) {
    // Width and height are big-endian at bytes 16 and 20, so the highest byte goes first: 20000 is
    // 0x4E20 and becomes 0, 0, 0x4E, 0x20.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk's 4-byte type and 13 bytes of data, 17 bytes from offset 12,
    // and is stored right after them at 29. It must be computed after the size is changed, or the
    // picture would be refused for its checksum and not for its size.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png[12], 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(ParticleTest, EmbeddedPictureIsTheTextureAndSystemsOfOneFileShareIt) {
    const std::vector<std::uint8_t> png = pngBytes(folder_, 6, 4);
    // Editors name a texture file beside the data whether or not it is shipped.
    std::string gzipped = writeDescription("gzipped.plist", 1,
                                           {{"textureFileName", "unshipped.png"},
                                            {"textureImageData", base64Lines(deflated(png, Wrapper::gzip))}});
    std::string zlibbed = writeDescription("zlibbed.plist", 1,
                                           {{"textureImageData", base64Lines(deflated(png, Wrapper::zlib))}});
    RefPtr<ParticleSystem> first = ParticleSystem::create(gzipped);
    RefPtr<ParticleSystem> second = ParticleSystem::create(gzipped);
    RefPtr<ParticleSystem> other = ParticleSystem::create(zlibbed);
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_EQ(first->texture()->contentSize(), Size(6, 4));
    EXPECT_EQ(first->texture()->pixels()[0], 200);
    // Compares pointers: two systems of one file hold the same texture object, while the second
    // file gets its own although its picture is identical.
    EXPECT_EQ(second->texture(), first->texture());
    ASSERT_NE(other->texture(), nullptr);
    EXPECT_NE(other->texture(), first->texture());
    EXPECT_TRUE(logLines.empty());
    // The unshipped texture file is not reported missing, because the embedded picture stands in
    // for it.
    EXPECT_TRUE(missing.empty());

    // A shipped file of that name wins.
    fs::copy_file(std::string(MERRIVALE_SOURCE_DIR) + "/tests/fixtures/images/photo-17x9.jpg",
                  folder_ + "shipped.jpg");
    RefPtr<ParticleSystem> shipped = ParticleSystem::create(
        writeDescription("shipped.plist", 1,
                         {{"textureFileName", "shipped.jpg"},
                          {"textureImageData", base64Lines(deflated(png, Wrapper::gzip))}}));
    ASSERT_NE(shipped->texture(), nullptr);
    // 17 is the width of the shipped photo; the embedded picture would give 6.
    EXPECT_EQ(shipped->texture()->pixelWidth(), 17);
}

TEST_F(ParticleTest, BadEmbeddedDataIsRefusedWithOneLineAndTheSystemRunsDrawingNothing) {
    const std::vector<std::uint8_t> png = pngBytes(folder_, 4, 4);
    std::vector<std::uint8_t> tiff = {'I', 'I', '*', 0, 8, 0, 0, 0};
    tiff.resize(200);
    std::vector<std::uint8_t> cutShort = deflated(png, Wrapper::gzip);
    // A gzip stream ends with an 8-byte trailer, so cutting 10 bytes also reaches into the
    // compressed data itself.
    cutShort.resize(cutShort.size() - 10);
    // The embedded data, and what its refusal says.
    const std::pair<std::string, std::string> cases[] = {
        {"!!not base64!!", "not base64"},
        {base64Lines(png), "not gzip or zlib"},
        {base64Lines(cutShort), "not gzip or zlib: the data ends early"},
        {base64Lines(deflated(std::vector<std::uint8_t>(3 << 20), Wrapper::gzip)), "inflates past the limit"},
        {base64Lines(deflated(tiff, Wrapper::gzip)), "not a PNG, JPEG or PVR image"},
        {base64Lines(deflated(pngClaiming(png, 20000, 20000), Wrapper::gzip)), "over the limit"},
        {std::string(5 << 20, 'A'), "over the limit"},
    };
    // The cases fail at successive stages: the text, the compression, the inflated size, the
    // picture's format and its claimed size. The 3 MiB of zeros is tiny when compressed, and the
    // 20000 x 20000 picture is a few bytes claiming 1.6 billion of pixels, so both must be stopped
    // by limits and not by the length of the file. The last case is 5 MiB of valid base64 letters,
    // refused for its length.
    for (const auto& [data, reason] : cases) {
        SCOPED_TRACE(reason);
        // The count of one line is per case, so earlier lines must go first.
        logLines.clear();
        RefPtr<ParticleSystem> system =
            ParticleSystem::create(writeDescription("bad_par.plist", 0.2f, {{"textureImageData", data}}));
        // Fatal on a mismatch, because the checks below read logLines[0].
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("bad_par.plist: embedded texture refused ("), std::string::npos)
            << logLines[0];
        EXPECT_NE(logLines[0].find(reason), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("the system draws nothing"), std::string::npos) << logLines[0];
        EXPECT_EQ(system->texture(), nullptr);
        // A refused picture is reported through the log alone; the missing-asset hook stays quiet.
        EXPECT_TRUE(missing.empty());
        system->setAutoRemoveOnFinish(true);
        stage->addChild(system.get());
        frames(5);
        EXPECT_FALSE(system->particles().empty());
        // At most 0.2 s + 0.3 s = 30 frames in all, so reaching 120 would mean that the system
        // never left the stage.
        EXPECT_LT(framesUntilDetached(system.get(), 120), 120);
    }
}

TEST_F(ParticleTest, MissingOrUnusableFileGivesOneLineAndAnEmptySystemThatFinishesAtOnce) {
    std::string sheet = folder_ + "sheet.plist";
    // A well-formed property list with a `frames` key but no particle settings, so it can be read
    // yet describes no system.
    std::ofstream(sheet) << "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>";
    for (const std::string& file : {std::string("absent_par.plist"), sheet}) {
        SCOPED_TRACE(file);
        logLines.clear();
        RefPtr<ParticleSystem> system = ParticleSystem::create(file);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(file), std::string::npos) << logLines[0];
        EXPECT_TRUE(system->particles().empty());
        system->setAutoRemoveOnFinish(true);
        stage->addChild(system.get());
        frames(1);
        EXPECT_EQ(system->parent(), nullptr);
        EXPECT_TRUE(system->isFinished());
    }
    // `missing` is not cleared between the two files, so this covers both: the absent file is
    // reported by the name asked for, and the one that exists but is unusable is not reported as
    // missing.
    EXPECT_EQ(missing, (std::vector<std::string>{"absent_par.plist"}));
}

}  // namespace
}  // namespace engine
