/*
 * Turns changed files under the resources folder into a rebuild of the running scene, spread over
 * more than one update. update() polls the watcher and hands each batch to filesChanged(), which
 * picks out the assets, finds the factory of the running layer, reads the assets again and puts an
 * empty scene on. rebuild_ and blank_ are set together there and cleared together by a later
 * update(), once the empty scene runs and the factory has been called. The factory has to be found
 * before the empty scene goes on, because it is looked up from the layer that is running.
 */
#include "platform/desktop/hot_reload.h"

#include <cstring>

#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "home/GoalSence.h"
#include "home/MainSence.h"
#include "home/UnitSence.h"
#include "home/VTMainScene.h"
#include "rides/SCBalloon.h"
#include "rides/SCBuyTicket.h"
#include "rides/SCSeesaw.h"
#include "rides/SCStore.h"
#include "rides/SKBumperCar.h"
#include "rides/SKTakePhoto.h"
#include "rides/SKTrojan.h"
#include "shell/SKWinLayer.h"
#include "words/SCFlashCard.h"
#include "words/SCTest.h"
#include "words/SKFollowRead.h"
#include "words/SKFollowReadMenu.h"
#include "words/SKPractice.h"

namespace desktop {
namespace {

// Each scene's factory, by the class of its layer.
struct Factory {
    // Compared letter for letter with the className() of the running layer, so a misspelt entry
    // would never match.
    const char* layer;
    engine::Scene* (*build)();
};

// SKFollowRead::scene() is called with an argument, so this wrapper and the next give it the
// argument-free form that rebuild_ holds.
engine::Scene* followReadWithLion() {
    return SKFollowRead::scene(true);
}
engine::Scene* followReadWithCat() {
    return SKFollowRead::scene(false);
}

// SKFollowRead has no row: one class name covers two variants, and runningFactory() picks between
// them with isLion().
constexpr Factory kFactories[] = {
    {"VTMainScene", VTMainScene::scene}, {"GoalSence", GoalSence::scene},
    {"MainSence", MainSence::scene},     {"UnitSence", UnitSence::scene},
    {"SCBalloon", SCBalloon::scene},     {"SCBuyTicket", SCBuyTicket::scene},
    {"SCSeesaw", SCSeesaw::scene},       {"SCStore", SCStore::scene},
    {"SKBumperCar", SKBumperCar::scene}, {"SKTakePhoto", SKTakePhoto::scene},
    {"SKTrojan", SKTrojan::scene},       {"SKWinLayer", SKWinLayer::scene},
    {"SCFlashCard", SCFlashCard::scene}, {"SKFollowReadMenu", SKFollowReadMenu::scene},
    {"SCTest", SCTest::scene},           {"SKPractice", SKPractice::scene},
};

// The length is checked first because size() - n is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const char* end) {
    std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool isPicture(const std::string& file) {
    return endsWith(file, ".png") || endsWith(file, ".jpg") || endsWith(file, ".jpeg") ||
           endsWith(file, ".pvr") || endsWith(file, ".pvr.ccz");
}

bool isPropertyList(const std::string& file) {
    return endsWith(file, ".plist");
}

// The factory of the running scene; null when no scene of the game runs.
engine::Scene* (*runningFactory())() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    engine::Node* layer = scene ? scene->layer() : nullptr;
    if (!layer) return nullptr;
    // Asked before the table, since the class name alone would not tell which variant to build
    // again.
    if (auto* followRead = dynamic_cast<SKFollowRead*>(layer))
        return followRead->isLion() ? followReadWithLion : followReadWithCat;
    const std::string name = layer->className();
    for (const Factory& factory : kFactories)
        if (name == factory.layer) return factory.build;
    // A layer outside the table, such as the loader's, ends here; filesChanged() then leaves the
    // scene alone.
    return nullptr;
}

}  // namespace

HotReload::HotReload(const std::string& resourceRoot) : watcher_(resourceRoot) {}

void HotReload::update() {
    engine::Director& director = engine::Director::shared();
    // While the blank scene has been asked for but is not yet running, this is skipped and tried
    // again at the next update.
    if (rebuild_ && director.runningScene() == blank_.get()) {
        director.replaceScene(rebuild_());
        rebuild_ = nullptr;
        blank_ = nullptr;
    }
    std::vector<std::string> changed = watcher_.changes();
    if (!changed.empty()) filesChanged(changed);
}

bool HotReload::filesChanged(const std::vector<std::string>& files) {
    std::vector<std::string> assets;
    for (const std::string& file : files)
        if (isPicture(file) || isPropertyList(file)) assets.push_back(file);
    if (assets.empty()) return false;
    // During a pending rebuild the running scene can be the blank one, which has no factory to
    // find, so the factory already stored is used.
    engine::Scene* (*factory)() = rebuild_ ? rebuild_ : runningFactory();
    if (!factory) {
        engine::log("watch: %s changed while no scene of the game runs; it shows in the next one",
                    assets.front().c_str());
        return false;
    }
    // Reading comes before any change of scene, so a half-saved or broken file returns here with
    // the running scene untouched.
    for (const std::string& file : assets)
        if (!reread(file)) return false;
    // The pending build will use what was just read, so a second blank scene is not needed.
    if (rebuild_) return true;
    engine::log("watch: %s changed; the scene is built again", assets.front().c_str());
    rebuild_ = factory;
    // blank_ holds a reference, so the address update() compares with stays that of this scene.
    blank_ = engine::make<engine::Scene>();
    engine::Director::shared().replaceScene(blank_.get());
    return true;
}

bool HotReload::reread(const std::string& file) {
    if (isPropertyList(file)) {
        // The reader logs the line itself when the list cannot be read or parsed.
        engine::PlistValue root = engine::readPlistFile(file);
        if (root.isNone()) return false;
        // A list with "frames" is taken as a sprite sheet and its cached frames are replaced. Any
        // other list only has to parse here.
        if (root.contains("frames")) {
            engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(file);
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(file);
        }
        return true;
    }
    std::vector<std::uint8_t> bytes;
    engine::DecodedImage image;
    std::string error;
    bool read = engine::FileUtils::shared().readFile(file, bytes, error);
    if (!read && error.empty()) error = "it cannot be read";
    // The decoded image is only a test that the file is sound; it is dropped, and the cache is
    // then told to reload by name.
    if (!read || engine::decodeImage(bytes, image, error) != engine::ImageResult::decoded) {
        engine::log("watch: picture %s: %s; the running scene stays", file.c_str(), error.c_str());
        return false;
    }
    engine::TextureCache::shared().reloadImage(file);
    return true;
}

}  // namespace desktop
