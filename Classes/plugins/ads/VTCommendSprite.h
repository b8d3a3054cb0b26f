#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/core/touch.h"
#include "engine/scene/sprite.h"

// The recommendation banner: a panel that slides up into the middle of the screen with the app's
// picture and a close button. The close button just closes it; the picture closes it and opens the
// grown-up gate, which asks the host to download the app when a grown-up passes it. It sees every
// touch first and keeps those that begin on its panel from the layer below.
class VTCommendSprite : public engine::Sprite, public engine::TouchDelegate {
public:
    // Ahead of every other touch delegate.
    static constexpr int kTouchPriority = -2147483647;

    // The built-in banner (another of the maker's apps) with the picture from a packaged file; null
    // when the panel cannot be built.
    static VTCommendSprite* creates(const char* file);
    // The banner of the cached feed item with a downloaded picture; null when the panel cannot be
    // built.
    static VTCommendSprite* CreateSpriteWithTexture(engine::Texture* texture);

    bool inits(const char* file);
    bool initSpriteWithTexture(engine::Texture* texture);

    void setAppUrl(const char* url) { appUrl_ = url ? url : ""; }
    void setAppName(const char* name) { appName_ = name ? name : ""; }
    void setAppPackage(const char* package) { appPackage_ = package ? package : ""; }
    const std::string& appUrl() const { return appUrl_; }
    const std::string& appName() const { return appName_; }
    const std::string& appPackage() const { return appPackage_; }

    // Asks the host to download the app: "sendMSG_downApp" with the app's name, address and package
    // as a JSON object, only for an https or store ("market:") address.
    void sendMSGDownApp();
    static void sendDownApp(const std::string& name, const std::string& url, const std::string& package);
    // Off the parent, with cleanup.
    void remome();

    engine::Sprite* closeButton() const { return closeButton_; }
    engine::Sprite* picture() const { return picture_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    engine::Ref* delegateObject() override { return this; }

private:
    bool initWithPicture(engine::Sprite* picture);
    void openGate();

    engine::Sprite* closeButton_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    std::string appUrl_;
    std::string appName_;
    std::string appPackage_;
    // Set by the first touch on the close button or the picture: the banner is on its way out.
    bool leaving_ = false;
};
