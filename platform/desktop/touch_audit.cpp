/*
 * Measures the boxes that scene touch handlers test and judges them against a finger's width on a
 * small tablet. auditTouchTargets follows the scene tour, plays one touch far off the canvas at
 * each stop and turns what the probe recorded into rows. The rows keep their boxes in design
 * points. The conversion to dp happens while printTouchAudit prints and counts them, so it uses
 * the design size the director has at that moment.
 */
#include "platform/desktop/touch_audit.h"

#include <cmath>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/touch_box_probe.h"
#include "platform/desktop/scene_tour.h"

namespace desktop {
namespace {

constexpr double kDpPerInch = 160;
// Far outside the canvas: a touch there is inside no box.
constexpr engine::Point kOffScreen{-4000, -4000};

// The diagonal is hypot(1280, 800), about 1509.4 pixels, so 160 * 7 / 1509.4 gives about 0.742 dp
// to a pixel.
double dpPerPixel() {
    return kDpPerInch * AuditTablet::kDiagonalInches /
           std::hypot(AuditTablet::kWidthPixels, AuditTablet::kHeightPixels);
}

// The node, if it is still in the tree under `root` (the probe's pointers are identities only).
const engine::Node* findLive(const engine::Node* root, const engine::Node* wanted) {
    if (!root) return nullptr;
    if (root == wanted) return root;
    for (const auto& child : root->children())
        if (const engine::Node* found = findLive(child.get(), wanted)) return found;
    return nullptr;
}

std::string frameOf(const engine::Node* node) {
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node))
        return item->normalImage() ? item->normalImage()->sourceName() : std::string();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->sourceName();
    return std::string();
}

std::string nodeText(const TouchTarget& t) {
    std::string text = t.nodeClass + " tag " + std::to_string(t.tag);
    return t.frame.empty() ? text : text + " " + t.frame;
}

}  // namespace

// On a canvas 1280 points wide this is about 0.742, so a box has to be about 64.7 points across to
// reach 48 dp.
double AuditTablet::dpPerPointX() {
    const engine::Size design = engine::Director::shared().winSize();
    return kWidthPixels / design.width * dpPerPixel();
}

double AuditTablet::dpPerPointY() {
    const engine::Size design = engine::Director::shared().winSize();
    return kHeightPixels / design.height * dpPerPixel();
}

std::vector<TouchTarget> auditTouchTargets(Session& session) {
    std::vector<TouchTarget> targets;
    tourScenes(session, kTourSettleSeconds, [&](const TourStop& stop) {
        engine::Director& director = engine::Director::shared();
        const engine::Point offScreen = director.designToScreen(kOffScreen);
        // Nothing hands the probe to the director, so it has to exist before the touch begins and
        // last until its boxes are read.
        engine::TouchBoxProbe probe;
        director.touchBegan(1, offScreen);
        director.touchMoved(1, offScreen);
        director.touchEnded(1, offScreen);
        for (const engine::TouchBoxProbe::Box& box : probe.boxes()) {
            // Class, tag and box come from the probe's own record; the frame needs the node
            // itself, so the node is looked up in the tree first. One that is gone still gets its
            // row, with an empty frame.
            targets.push_back({stop.className, box.className, box.tag,
                               frameOf(findLive(director.runningScene(), box.node)), box.world});
        }
    });
    return targets;
}

int printTouchAudit(const std::vector<TouchTarget>& targets, std::ostream& out) {
    char line[512];
    std::snprintf(line, sizeof line, "%-18s %-44s %12s %11s %13s %s\n", "scene", "node (class, tag, frame)",
                  "at (points)", "points", "dp", "result");
    out << line;
    int failing = 0;
    for (const TouchTarget& t : targets) {
        char at[32], points[32], dp[32];
        std::snprintf(at, sizeof at, "%.0f, %.0f", t.box.minX(), t.box.minY());
        std::snprintf(points, sizeof points, "%.0f x %.0f", t.box.size.width, t.box.size.height);
        std::snprintf(dp, sizeof dp, "%.1f x %.1f", t.widthDp(), t.heightDp());
        std::snprintf(line, sizeof line, "%-18s %-44s %12s %11s %13s %s\n", t.scene.c_str(),
                      nodeText(t).c_str(), at, points, dp, t.passes() ? "pass" : "FAIL");
        out << line;
        failing += t.passes() ? 0 : 1;
    }
    out << failing << " of " << targets.size() << " touch targets are smaller than " << AuditTablet::kFingerDp
        << " dp on a " << AuditTablet::kDiagonalInches << "-inch " << AuditTablet::kWidthPixels << " x "
        << AuditTablet::kHeightPixels << " tablet\n";
    return failing;
}

}  // namespace desktop
