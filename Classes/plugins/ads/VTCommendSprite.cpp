#include "plugins/ads/VTCommendSprite.h"

#include <strings.h>

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "host/JNItools.h"
#include "plugins/ads/FeedJson.h"
#include "plugins/ads/PublicADS.h"
#include "plugins/ads/VTGrownUpGate.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "plugs/ads/images/Ad_bg.png";
constexpr const char* kCloseButton = "plugs/ads/images/Ad_no.png";
constexpr Point kBelowScreen{640, -600};
constexpr Point kOnScreen{640, 384};
constexpr Point kAboveScreen{640, 1548};
constexpr Point kClosePosition{1000, 680};
constexpr float kSlide = 0.3f;
// The picture's place on the panel: the built-in picture's size, which the panel is drawn around.
constexpr Size kPictureArea{880, 560};

// Another of the maker's apps, offered while the feed's own picture is not ready.
constexpr const char* kBuiltInUrl = "market://details?id=com.vantoro.wordpark";
constexpr const char* kBuiltInName = "appname";
constexpr const char* kBuiltInPackage = "com.vantoro.wordpark";

// Only an address that cannot be changed on the way, or the store's own, goes to the host.
bool isTrustedDownloadAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "https://", 8) == 0 || strncasecmp(url.c_str(), "market:", 7) == 0;
}

// Whether the host may be asked to download this app: it has a name and a trusted address. A
// refused address is logged.
bool downloadable(const std::string& name, const std::string& url) {
    if (url.empty() || name.empty()) return false;
    if (!isTrustedDownloadAddress(url)) {
        log("VTCommendSprite: download address refused (not https or market:): %.64s", url.c_str());
        return false;
    }
    return true;
}

}  // namespace

VTCommendSprite* VTCommendSprite::creates(const char* file) {
    auto* banner = make<VTCommendSprite>();
    banner->setAppUrl(kBuiltInUrl);
    banner->setAppName(kBuiltInName);
    banner->setAppPackage(kBuiltInPackage);
    return banner->inits(file) ? banner : nullptr;
}

VTCommendSprite* VTCommendSprite::CreateSpriteWithTexture(Texture* texture) {
    auto* banner = make<VTCommendSprite>();
    ADS* ads = PublicADS::sharedPublicADS()->getLocalAds();
    log("get ads locads");
    // The setters copy the text into the banner's own strings, so these pointers need to last only
    // for the call.
    banner->setAppUrl(ads->getAction().c_str());
    banner->setAppName(ads->getTitle().c_str());
    banner->setAppPackage(ads->getSubTitle().c_str());
    log("set msg");
    return banner->initSpriteWithTexture(texture) ? banner : nullptr;
}

bool VTCommendSprite::inits(const char* file) {
    return initWithPicture(Sprite::createWithFile(file ? file : ""));
}

bool VTCommendSprite::initSpriteWithTexture(Texture* texture) {
    return initWithPicture(Sprite::createWithTexture(texture));
}

// The panel starts below the screen with its close button and picture, and slides up at once.
bool VTCommendSprite::initWithPicture(Sprite* picture) {
    Texture* panel = TextureCache::shared().addImage(kPanel);
    if (!panel) return false;
    setTexture(panel);
    setPosition(kBelowScreen);

    closeButton_ = Sprite::createWithFile(kCloseButton);
    closeButton_->setPosition(kClosePosition);
    addChild(closeButton_, 3);

    picture_ = picture;
    picture_->setPosition(contentSize().width / 2, contentSize().height / 2);
    // A feed may send a picture of up to 4096 pixels a side: one larger than its place is shown
    // shrunk to fit it, so the panel, its close button and the page beside it stay in view.
    const Size size = picture_->contentSize();
    picture_->setScale(std::min({1.0f, kPictureArea.width / size.width, kPictureArea.height / size.height}));
    addChild(picture_, 1);

    runAction(MoveTo::create(kSlide, kOnScreen));
    return true;
}

// Ahead of every other delegate, and swallowing: a touch that begins on the panel stays on it.
void VTCommendSprite::onEnter() {
    Sprite::onEnter();
    Director::shared().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void VTCommendSprite::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    Sprite::onExit();
}

// A touch that begins on the panel is the banner's alone: the page below never sees it, so a tap on
// the picture cannot also press a biscuit under it. Touches elsewhere go on to the page. The close
// button closes the banner; the picture closes it and opens the grown-up gate, which asks for the
// download when a grown-up passes it. Each only once: a touch while the banner leaves does nothing.
bool VTCommendSprite::touchBegan(Touch* touch) {
    Point at = convertToNodeSpace(touch->location());
    if (!Rect(0, 0, contentSize().width, contentSize().height).containsPoint(at)) return false;
    if (leaving_) return true;
    if (closeButton_->boundingBox().containsPoint(at)) {
        leaving_ = true;
        closeButton_->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
        runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(kSlide, kAboveScreen),
                                   CallFunc::create(this, &VTCommendSprite::remome)));
    } else if (picture_->boundingBox().containsPoint(at)) {
        leaving_ = true;
        runAction(Sequence::create(MoveTo::create(kSlide, kAboveScreen),
                                   CallFunc::create(this, &VTCommendSprite::openGate),
                                   CallFunc::create(this, &VTCommendSprite::remome)));
    }
    return true;
}

// Over the page the banner leaves, with this banner's texts: the gate outlives the banner. With
// nothing to download there is no gate to pass.
void VTCommendSprite::openGate() {
    if (!downloadable(appName_, appUrl_)) {
        log("VTCommendSprite: nothing to download, so no grown-up gate");
        return;
    }
    VTGrownUpGate::open(parent(), [name = appName_, url = appUrl_, package = appPackage_] {
        sendDownApp(name, url, package);
    });
}

void VTCommendSprite::remome() {
    removeFromParent(true);
}

void VTCommendSprite::sendMSGDownApp() {
    sendDownApp(appName_, appUrl_, appPackage_);
}

void VTCommendSprite::sendDownApp(const std::string& name, const std::string& url,
                                  const std::string& package) {
    if (downloadable(name, url))
        JNItools::callJavaStaticStringMathod("sendMSG_downApp", FeedJson::downAppMessage(name, url, package));
}
