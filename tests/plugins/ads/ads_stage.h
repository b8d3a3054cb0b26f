#pragma once

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "host/HostClasses.h"
#include "plugins/ads/PublicADS.h"
#include "plugins/ads/VTCommendSprite.h"
#include "plugins/ads/VTGrownUpGate.h"
#include "support/game_stage.h"

// A layer that notes the touches that reach it, as a scene below the banner does.
class TouchCountingLayer : public engine::Layer {
public:
    TouchCountingLayer() { setTouchEnabled(true); }
    bool touchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// A running scene with a plain layer for the banner to go on, and a host that answers "isNetWork"
// and "isAppInstalled" as the test says and keeps every "sendMSG_downApp" text.
class AdsStage : public GameStage {
public:
    explicit AdsStage(const std::string& feedUrl = "") : GameStage(defaults(), feedUrl) {
        host().registerMethod(host::kActivityClass, "isNetWork", "()Z",
                              [this](const auto&) { return online; });
        host().registerMethod(host::kToolsClass, "isAppInstalled", "(Ljava/lang/String;)Z",
                              [this](const auto& args) {
                                  asked.push_back(std::get<std::string>(args.at(0)));
                                  return installed;
                              });
        host().registerMethod(host::kActivityClass, "sendMSG_downApp", "(Ljava/lang/String;)V",
                              [this](const auto& args) {
                                  downloads.push_back(std::get<std::string>(args.at(0)));
                                  return false;
                              });
        layer = engine::make<TouchCountingLayer>();
        engine::Scene* scene = engine::make<engine::Scene>();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    PublicADS* ads() const { return PublicADS::sharedPublicADS(); }
    VTCommendSprite* banner() const {
        return dynamic_cast<VTCommendSprite*>(layer->getChildByTag(PublicADS::kBannerTag));
    }
    VTGrownUpGate* gate() const {
        return dynamic_cast<VTGrownUpGate*>(layer->getChildByTag(VTGrownUpGate::kTag));
    }

    // The built-in banner on the layer, slid in (its move starts on the frame after it is added).
    VTCommendSprite* showBanner() {
        EXPECT_TRUE(ads()->setADsShow(layer));
        frames(1);
        wait(0.3);
        return banner();
    }
    // Taps the gate's key of each digit in turn.
    void enter(const std::string& digits) {
        for (char digit : digits) {
            ASSERT_NE(gate(), nullptr) << "no gate for " << digit;
            tap(centreOf(gate()->key(digit - '0')));
        }
    }

    bool online = true;
    bool installed = false;
    std::vector<std::string> asked;      // packages "isAppInstalled" was asked about
    std::vector<std::string> downloads;  // "sendMSG_downApp" texts
    TouchCountingLayer* layer = nullptr;
};
