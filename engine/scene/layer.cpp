/*
 * Keeps layers registered with the director's touch and keypad dispatchers while they are on the
 * stage, and gives scenes and layers the window's size. The enabled flags outlast a stay on the
 * stage: the setters act at once on a running layer, while onEnter and onExit apply the flags
 * otherwise.
 */
#include "engine/scene/layer.h"

#include "engine/assets/texture_cache.h"

#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace engine {

void Scene::onEnter() {
    // Marked before Node::onEnter, so textures requested during that call come after the mark.
    textureMark_ = TextureCache::shared().requestMark();
    Node::onEnter();
}

Scene::Scene() {
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
}

Layer::Layer() {
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
}

Layer::~Layer() = default;

void Layer::registerTouch() {
    // The virtuals are asked at each registration, so a Menu passes -128 and true here.
    Director::shared().touchDispatcher().addTargetedDelegate(this, touchPriority(), swallowsTouches());
}

void Layer::unregisterTouch() {
    Director::shared().touchDispatcher().removeDelegate(this);
}

void Layer::registerKeypad() {
    Director::shared().keypadDispatcher().addDelegate(this, takesBackKeyAlone());
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this return, enabling twice would register the layer twice.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerTouch();
    else
        unregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerKeypad();
    else
        Director::shared().keypadDispatcher().removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) registerKeypad();
    Node::onEnter();
}

void Layer::onExit() {
    // The flag stays set, so the next onEnter registers again.
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) Director::shared().keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

ColorLayer::ColorLayer(Color4B color, float width, float height) {
    // Alpha is kept as the opacity, and fillColor() joins the two again: {255, 0, 0, 128} becomes
    // red at opacity 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    setAnchorPoint({0, 0});
}

}  // namespace engine
