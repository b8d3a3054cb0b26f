// Every particle description in the package, as the generator writes it, is one the engine runs
// and draws: gravity mode, a texture file beside it, and a finite burst that removes itself.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/plist.h"
#include "engine/core/director.h"
#include "engine/render/draw_list_builder.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "support/game_stage.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The packaged property lists that describe particle emitters.
std::vector<std::string> packagedDescriptions() {
    std::vector<std::string> names;
    // Looks only at files directly in the folder, not in its subfolders.
    for (const auto& entry : fs::directory_iterator(MERRIVALE_SOURCE_DIR "/Resources")) {
        if (entry.path().extension() != ".plist") continue;
        std::string name = entry.path().filename().string();
        // The content decides, not the name: a property list without this key is skipped.
        if (readPlistFile(entry.path().string()).contains("particleLifespan")) names.push_back(name);
    }
    return names;
}

// Each test runs once per description, with the bare file name as its parameter. The stage is a
// member, so it is already built when SetUp starts the empty scene.
class PackagedParticles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { Director::shared().runWithScene(make<Scene>()); }
    GameStage stage;
};

TEST_P(PackagedParticles, GravityModeWithItsOwnTextureFileAndFiniteDuration) {
    PlistValue d = readPlistFile(GetParam());
    EXPECT_EQ(d["emitterType"].text(), "0");
    EXPECT_GT(d["duration"].floatValue(), 0) << "an endless system would never remove itself";
    EXPECT_TRUE(d["textureImageData"].text().empty()) << "textures are separate files";
    const std::string& texture = d["textureFileName"].text();
    // Has to stop the test here: joined with an empty name, the path below would be the folder
    // itself, which exists, and the check would pass.
    ASSERT_FALSE(texture.empty());
    EXPECT_TRUE(fs::exists(fs::path(MERRIVALE_SOURCE_DIR "/Resources") / texture)) << texture;
}

TEST_P(PackagedParticles, EmitsDrawsAndRemovesItselfOnceFinished) {
    ParticleSystem* system = ParticleSystem::create(GetParam());
    ASSERT_NE(system->texture(), nullptr);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(640, 384);
    Scene* scene = Director::shared().runningScene();
    scene->addChild(system, 0);
    // Keeps the system alive after it leaves the scene, so that its parent can still be read at
    // the end.
    RefPtr<ParticleSystem> held(system);

    stage.wait(0.1);
    EXPECT_FALSE(system->particles().empty());
    DrawList drawn;
    DrawListBuilder().build(*scene, drawn);
    ASSERT_FALSE(drawn.batches().empty());
    // The system is the only thing added to the empty scene, so the first batch must carry its
    // texture and the quads must match its particles one for one.
    EXPECT_EQ(drawn.batches().front().texture, system->texture());
    EXPECT_EQ(drawn.quadCount(), system->particles().size());

    // Its duration plus the longest life it can give a particle, and a frame to spare.
    PlistValue d = readPlistFile(GetParam());
    double longest = d["duration"].floatValue() + d["particleLifespan"].floatValue() +
                     d["particleLifespanVariance"].floatValue();
    // The 0.1 seconds already waited are the spare time. A duration of 0.5 with a lifespan of 1
    // and a variance of 0.25 waits 1.75 here, 1.85 in all.
    stage.wait(longest);
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_TRUE(stage.missing().empty());
}

// The folder is read while the tests are being registered, before any fixture exists.
INSTANTIATE_TEST_SUITE_P(Package, PackagedParticles, ::testing::ValuesIn(packagedDescriptions()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Drops the six characters of ".plist". Test names may hold only
                             // letters, digits and underscores, so "star-burst.plist" becomes
                             // "star_burst"; two files must not end up with the same name.
                             std::string name = info.param.substr(0, info.param.size() - 6);
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// With an empty list the parameterised tests would have no cases to fail, so this plain test
// checks that there are some.
TEST(PackagedParticleFiles, ThePackageHasSome) {
    EXPECT_FALSE(packagedDescriptions().empty());
}

}  // namespace
