/*
 * Small building blocks for ride scenes: frame animations, placed sprites, the back button, the
 * return to the map, the host message and particle effects. The functions keep no state between
 * calls. A sprite comes back without a parent, for the caller to add, while a particle effect is
 * already attached when it is returned.
 */
#include "rides/RideKit.h"

#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "engine/core/director.h"
#include "home/MainSence.h"
#include "host/HostClasses.h"
#include "host/JNItools.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace RideKit {

Animate* animateOnce(int count, const char* stem, int width, float delay) {
    return PersonalApi::animate(PersonalApi::getArrayOfFrames(count, stem, width), delay);
}

Sprite* spriteAt(const std::string& frame, Point at) {
    Sprite* sprite = Sprite::createWithFrameName(frame);
    sprite->setPosition(at);
    return sprite;
}

Menu* rideBackButton(Node* layer, MenuItem::Callback callback) {
    return PersonalApi::backButton("s78_Button.png", layer, std::move(callback));
}

void backToParkMap() {
    AudioPlayer::shared().stopMusic(false);
    Director::shared().replaceScene(MainSence::scene());
}

void sendCloseAppMessage(const char* completion) {
    if (!bridge::callStaticVoid(host::kMerrivaleClass, "sendCloseAppMessage", "()V"))
        log("%s", JNItools::kMethodMissing);
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // is.
    log("%s", completion);
}

ParticleSystem* addParticles(const char* file, Node* parent, Point position, int z) {
    ParticleSystem* particles = ParticleSystem::create(file);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(position);
    parent->addChild(particles, z);
    return particles;
}

}  // namespace RideKit
