#include "rides/SCBuyTicket.h"

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/MainSence.h"
#include "home/VTMainScene.h"
#include "rides/PlayerSex.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s82backgroundmusic.mp3";
constexpr int kLionTag = 1;
constexpr int kChildTag = 10;
constexpr int kHintTag = 12;
constexpr int kTicketTag = 15;
constexpr int kChildZ = 2;
constexpr float kWalkFrameDelay = 0.17f;

// Where the chosen child walks and stands.
struct ChildFigures {
    const char* walkStem;
    int walkFrames;
    const char* standFrame;
    Point walkInStart;
    Point waitingPoint;
    Point walkOffStart;
    Point walkOffEnd;
};
constexpr ChildFigures kBoy{"s82boy", 6, "s82boystand.png", {-114, 254}, {602, 254}, {537, 254}, {1250, 254}};
constexpr ChildFigures kGirl{"s82gril",  8,          "s82grilstand.png", {-129, 245},
                             {602, 245}, {509, 245}, {1200, 245}};

const ChildFigures& chosenChild() {
    return player_sex == 1 ? kBoy : kGirl;
}

Sprite* walkingChild(const ChildFigures& child, Point at) {
    Sprite* sprite = Sprite::createWithFrameName(PersonalApi::frameName(child.walkStem, 1, 1));
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

Scene* SCBuyTicket::scene() {
    return Scene::withLayer<SCBuyTicket>();
}

// The booth as it is built: the park's entrance, the lion waving inside its booth, and the chosen child
// already setting off from the left. Touches stay off until the child stands at the booth.
SCBuyTicket::SCBuyTicket() {
    AudioPlayer::shared().preloadMusic(kMusic);

    sheet1_ = PersonalApi::addBatchNode("BuyTicketImage1", this, 0);
    PersonalApi::addBatchNode("BuyTicketImage2", this, 1);

    Sprite* background = Sprite::createWithFile("s82bglittle.jpg");
    Size window = Director::shared().winSize();
    background->setPosition(window.width / 2, window.height / 2);
    background->setScaleX(1.25f);
    addChild(background, -1);
    PersonalApi::unitBackButton(this, [this](MenuItem*) { keyBackClicked(); });

    Sprite* front = Sprite::createWithFrameName("s82halfhouse.png");
    front->setPosition(1024, 416);
    sheet1_->addChild(front, 10);
    Sprite* lion = Sprite::createWithFrameName("s82lion1.png");
    lion->setPosition(1022, 424);
    PersonalApi::buildAction(4, "s82lion", 1, 0.25f, 0, lion);
    sheet1_->addChild(lion, 9, kLionTag);
    Sprite* back = Sprite::createWithFrameName("s82lionback.png");
    back->setPosition(1024, 416);
    sheet1_->addChild(back, 8);

    addChildSprite();
}

SCBuyTicket::~SCBuyTicket() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile("BuyTicketImage1.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("BuyTicketImage2.plist");
    TextureCache::shared().removeUnusedTextures();
    removeAllChildren();
}

void SCBuyTicket::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

void SCBuyTicket::onExit() {
    AudioPlayer::shared().stopMusic(true);
    removeAllChildren();
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// The child walks in from the left, its legs going, while "I love the park!" is heard.
void SCBuyTicket::addChildSprite() {
    runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create(this, &SCBuyTicket::playLovePark)));
    const ChildFigures& child = chosenChild();
    Sprite* walker = walkingChild(child, child.walkInStart);
    PersonalApi::buildAction(child.walkFrames, child.walkStem, 1, kWalkFrameDelay, 0, walker);
    addChild(walker, kChildZ, kChildTag);
    walker->runAction(Sequence::create(MoveTo::create(2.5f, child.waitingPoint),
                                       CallFunc::create(this, &SCBuyTicket::changChildType)));
}

void SCBuyTicket::playLovePark() {
    AudioPlayer::shared().playEffect("s82ilovepark.mp3");
}

// The child stands still at the booth; half a second later the lion can be touched.
void SCBuyTicket::changChildType() {
    if (Node* walker = getChildByTag(kChildTag)) {
        walker->stopAllActions();
        removeChild(walker);
    }
    const ChildFigures& child = chosenChild();
    Sprite* standing = Sprite::createWithFrameName(child.standFrame);
    standing->setPosition(child.waitingPoint);
    addChild(standing, kChildZ, kChildTag);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(this, &SCBuyTicket::showBrand),
                               CallFunc::create(this, &SCBuyTicket::canTouch)));
}

void SCBuyTicket::showBrand() {
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(this, &SCBuyTicket::showPrompt)));
}

// A blinking hand points at the lion, once a second.
void SCBuyTicket::showPrompt() {
    Sprite* hint = Sprite::createWithFile("uislide.png");
    hint->setPosition(1120, 230);
    addChild(hint, 12, kHintTag);
    hint->runAction(RepeatForever::create(Blink::create(1.0f, 1)));
}

void SCBuyTicket::disappearPrompt() {
    removeChildByTag(kHintTag);
}

void SCBuyTicket::noCanTouch() {
    setTouchEnabled(false);
}

void SCBuyTicket::canTouch() {
    setTouchEnabled(true);
}

// A finger on the lion: touches close and the ticket comes 0.8 s later. The touch is never claimed.
bool SCBuyTicket::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    Node* lion = sheet1_->getChildByTag(kLionTag);
    if (lion && lion->boundingBox().containsPoint(p)) {
        sheet1_->runAction(Sequence::create(CallFunc::create(this, &SCBuyTicket::noCanTouch),
                                            DelayTime::create(0.8f),
                                            CallFunc::create(this, &SCBuyTicket::getTicket)));
    }
    return false;
}

// The ticket pops up in the middle, waits, shrinks and drops into the child's hand.
void SCBuyTicket::getTicket() {
    Sprite* ticket = Sprite::createWithFrameName("s82ticket.png");
    ticket->setPosition(640, 365);
    ticket->setScale(0);
    addChild(ticket, 100, kTicketTag);
    AudioPlayer::shared().playEffect("s82ticket.mp3");
    ticket->runAction(Sequence::create(CallFunc::create(this, &SCBuyTicket::disappearPrompt),
                                       ScaleTo::create(1.0f, 1.0f), DelayTime::create(1.0f),
                                       ScaleTo::create(1.0f, 0.02f), MoveTo::create(1.0f, Point(600, 170)),
                                       ScaleTo::create(0.3f, 0.0f), DelayTime::create(0.5f),
                                       CallFunc::create(this, &SCBuyTicket::childEnter)));
}

// Ticket in hand, the child walks off to the right; the park map follows when the walk ends.
void SCBuyTicket::childEnter() {
    if (Node* standing = getChildByTag(kChildTag)) {
        standing->stopAllActions();
        removeChild(standing);
    }
    const ChildFigures& child = chosenChild();
    Sprite* walker = walkingChild(child, child.walkOffStart);
    walker->runAction(
        Repeat::create(RideKit::animateOnce(child.walkFrames, child.walkStem, 1, kWalkFrameDelay), 3));
    addChild(walker, kChildZ, kChildTag);
    walker->runAction(Sequence::create(MoveTo::create(2.0f, child.walkOffEnd),
                                       CallFunc::create(this, &SCBuyTicket::backMainSence)));
}

void SCBuyTicket::backMainSence() {
    Director::shared().replaceScene(MainSence::scene());
}

void SCBuyTicket::keyBackClicked() {
    Director::shared().replaceScene(VTMainScene::scene());
}
