// Feeds arbitrary bytes to the scene kit's layout reader: every group of the file (the first few)
// and one it lacks are built into a parent with the packaged frame lists loaded.
// Run: build/fuzz/fuzz/fuzz_layout CORPUS_DIR fuzz/seeds/layout
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "fuzz/fuzz_scratch.h"
#include "shell/PersonalApi.h"

namespace {

// Every packaged frame list, so that the layouts' frame names find their frames.
void loadPackagedFrameLists() {
    static const bool loaded = [] {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(MERRIVALE_SOURCE_DIR "/Resources", error))
            if (entry.path().extension() == ".plist")
                engine::SpriteFrameCache::shared().addSpriteFramesWithFile(entry.path().string());
        return true;
    }();
    (void)loaded;
}

constexpr std::size_t kGroupsBuilt = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepareEngine();
    loadPackagedFrameLists();
    std::string path = fuzz::writeScratchFile("layout.plist", data, size);
    engine::PlistValue root = engine::readPlistFile(path);
    {
        engine::RefPtr<engine::Node> parent = engine::make<engine::Node>();
        std::size_t built = 0;
        for (const engine::PlistValue::Entry& entry : root.entries()) {
            if (built++ == kGroupsBuilt) break;
            std::size_t before = parent->children().size();
            int count = PersonalApi::creatSpriteByPlist(path.c_str(), entry.first.c_str(), parent.get());
            if (count < 0 || parent->children().size() != before + static_cast<std::size_t>(count))
                std::abort();
            PersonalApi::creatSpriteByPlist(path.c_str(), entry.first.c_str(), parent.get(), 1.0f);
        }
        // A group the file lacks builds nothing.
        const char* absent = "\x01no such group";
        if (PersonalApi::creatSpriteByPlist(path.c_str(), absent, parent.get()) != 0 &&
            !root.contains(absent))
            std::abort();
        parent->removeAllChildren();
    }
    engine::ReleasePool::shared().drain();
    return 0;
}
