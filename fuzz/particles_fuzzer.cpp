// Feeds arbitrary bytes to the particle system as a description file beside the packaged pictures,
// and simulates it on a stage for half a second of frames.
// Run: build/fuzz/fuzz/fuzz_particles CORPUS_DIR fuzz/seeds/particles
#include <cstdint>
#include <cstdlib>

#include "engine/actions/action_manager.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/ref.h"
#include "engine/core/scheduler.h"
#include "engine/scene/particle_system.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepareEngine();
    std::string path = fuzz::writeScratchFile("particles.plist", data, size);
    {
        engine::RefPtr<engine::Node> stage = engine::make<engine::Node>();
        stage->onEnter();
        // Held here too, since a finished system may remove itself from the stage.
        engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::create(path);
        system->setAutoRemoveOnFinish(size % 2 == 0);
        stage->addChild(system.get());
        for (int frame = 0; frame < 30; ++frame) {
            engine::Scheduler::shared().update(1.0f / 60);
            if (system->particles().size() > static_cast<std::size_t>(system->maxParticles())) std::abort();
            engine::ReleasePool::shared().drain();
        }
        stage->removeAllChildren();
        stage->onExit();
    }
    engine::Scheduler::shared().reset();
    engine::TextureCache::shared().removeUnusedTextures();  // the embedded textures of this input
    engine::ActionManager::shared().reset();
    engine::ReleasePool::shared().drain();
    return 0;
}
