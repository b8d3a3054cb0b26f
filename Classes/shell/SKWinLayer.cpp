#include "shell/SKWinLayer.h"

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/UnitSence.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {

constexpr float kCelebrationSeconds = 3.5f;
constexpr Point kParticleAt{512, 384};
constexpr int kParticleZ = 2;

// The round decorations and the angle each one turns by every second, for ever.
struct Spin {
    int tag;
    float degreesPerSecond;
};
constexpr Spin kSpins[] = {{103, -20}, {104, 40}, {105, -80}, {106, 60}};

// The figure stands on its bottom edge, 180 points below its place in the layout, and wags.
constexpr int kFigureTag = 107;
constexpr float kFigureDrop = 180;
constexpr float kWagDegrees = 30;
constexpr float kWagSeconds = 0.1f;

}  // namespace

Scene* SKWinLayer::scene() {
    return Scene::withLayer<SKWinLayer>();
}

// The fanfare sounds as the celebration is built; the decorations spin and the figure wags from
// the moment it comes on screen, and the sparkles burst with it.
SKWinLayer::SKWinLayer() {
    AudioPlayer::shared().playEffect("tgfgameWin.mp3");
    PersonalApi::addBatchNode("WinLayer", this, 0);
    PersonalApi::creatSpriteByPlist("gamebaseimagelist.plist", "baseList", this);

    for (const Spin& spin : kSpins)
        if (Node* decoration = getChildByTag(spin.tag))
            decoration->runAction(RepeatForever::create(RotateBy::create(1.0f, spin.degreesPerSecond)));

    runAction(Sequence::create(CallFunc::create(this, &SKWinLayer::AddParticle),
                               DelayTime::create(kCelebrationSeconds),
                               CallFunc::create(this, &SKWinLayer::WinAutoBack)));

    if (Node* figure = getChildByTag(kFigureTag)) {
        figure->setAnchorPoint({0.5f, 0});
        figure->setPositionY(figure->position().y - kFigureDrop);
        figure->runAction(RepeatForever::create(Sequence::create(
            RotateBy::create(kWagSeconds, kWagDegrees), RotateBy::create(kWagSeconds, -kWagDegrees))));
    }
}

SKWinLayer::~SKWinLayer() {
    removeAllChildren();
    SpriteFrameCache::shared().removeSpriteFramesFromFile("WinLayer.plist");
    TextureCache::shared().removeUnusedTextures();
}

void SKWinLayer::AddParticle() {
    ParticleSystem* sparkles = ParticleSystem::create("shopwin.plist");
    sparkles->setAutoRemoveOnFinish(true);
    sparkles->setPosition(kParticleAt);
    addChild(sparkles, kParticleZ);
}

void SKWinLayer::WinAutoBack() {
    Director::shared().replaceScene(UnitSence::scene());
}
