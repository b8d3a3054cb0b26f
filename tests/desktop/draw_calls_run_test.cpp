// Every frame of every scene, drawn into a draw list and audited: its calls are its distinct textures
// unless the drawing order forces a texture into two calls, and it holds no quad that cannot be seen.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

#include "desktop_run.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/render/draw_list_audit.h"
#include "engine/render/draw_list_builder.h"
#include "engine/scene/scene.h"
#include "platform/desktop/demo_script.h"
#include "platform/desktop/scene_tour.h"

namespace {

using desktoptest::DesktopRun;

// The scene a frame shows, by the class of its layer; a fade names both of its scenes.
std::string sceneName(const engine::Scene& scene) {
    auto layerOf = [](const engine::Scene* s) {
        engine::Node* layer = s ? s->layer() : nullptr;
        return layer ? layer->className() : std::string("(none)");
    };
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(&scene))
        return "fade " + layerOf(fade->outgoing()) + " > " + layerOf(fade->incoming());
    return layerOf(&scene);
}

// Stands in for the renderer: each frame the director draws is built into a draw list and audited.
class AuditingRenderer : public engine::FrameRenderer {
public:
    struct SceneTally {
        int frames = 0;
        int overTextures = 0;  // frames whose calls exceed their textures, forced by the drawing order
    };

    void drawScene(const engine::Scene* scene) override {
        calls_ = 0;
        if (!scene) return;
        builder_.build(*scene, list_);
        engine::Size canvas = scene->contentSize();
        engine::DrawListAudit audit =
            engine::auditDrawList(list_, engine::Rect(0, 0, canvas.width, canvas.height));
        calls_ = static_cast<int>(list_.drawCalls());
        std::string name = sceneName(*scene);
        SceneTally& tally = tallies[name];
        ++tally.frames;
        if (list_.drawCalls() > audit.textures) ++tally.overTextures;
        for (const std::string& fault : audit.faults)
            faults.push_back(name + ", frame " + std::to_string(engine::Director::shared().frameCount()) +
                             ": " + fault);
    }
    int drawCalls() const override { return calls_; }

    std::map<std::string, SceneTally> tallies;
    std::vector<std::string> faults;

private:
    engine::DrawListBuilder builder_;
    engine::DrawList list_;
    int calls_ = 0;
};

class DrawCallsRun : public DesktopRun {
protected:
    // Fails once for each fault, naming scene, frame and textures, and prints each scene's tally.
    void expectNoFaults(const AuditingRenderer& audit) {
        for (const std::string& fault : audit.faults) ADD_FAILURE() << fault;
        for (const auto& [scene, tally] : audit.tallies)
            std::cout << scene << ": " << tally.frames << " frames, " << tally.overTextures
                      << " with more calls than textures\n";
    }
};

TEST_F(DrawCallsRun, EveryFrameOfTheSceneTourDrawsEachTextureInTheFewestCallsItsOrderAllows) {
    AuditingRenderer audit;
    std::set<std::string> stops;
    {
        desktop::Session session(options(), nullptr);
        engine::Director::shared().setRenderer(&audit);
        desktop::tourScenes(session, desktop::kTourSettleSeconds,
                            [&](const desktop::TourStop& stop) { stops.insert(stop.className); });
        engine::Director::shared().setRenderer(nullptr);
    }
    expectNoFaults(audit);
    for (const char* scene : {"VTMainScene", "MainSence", "GoalSence", "UnitSence", "SKFollowRead",
                              "SKWinLayer", "SCBalloon", "SCStore", "SCSeesaw", "SKLoading"})
        EXPECT_TRUE(audit.tallies.count(scene)) << scene << " was drawn";
    for (const std::string& stop : stops) EXPECT_TRUE(audit.tallies.count(stop)) << stop << " was drawn";
}

TEST_F(DrawCallsRun, EveryFrameOfTheDemoDrawsEachTextureInTheFewestCallsItsOrderAllows) {
    std::vector<desktop::ScriptCommand> commands;
    desktop::ScriptError error;
    ASSERT_TRUE(desktop::parseScript(desktop::kDemoScript, commands, error)) << error.text();
    AuditingRenderer audit;
    {
        desktop::Session session(options(), nullptr);
        engine::Director::shared().setRenderer(&audit);
        EXPECT_EQ(desktop::ScriptRunner(session, scratch.path(), nullptr).run(commands), desktop::kExitOk);
        engine::Director::shared().setRenderer(nullptr);
    }
    expectNoFaults(audit);
    EXPECT_TRUE(audit.tallies.count("SCBuyTicket")) << "the ticket booth was drawn";
}

}  // namespace
