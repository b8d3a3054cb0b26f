#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "platform/desktop/session.h"

namespace desktop {

// The tablet a target is judged on: 7 inches across 1280 x 800 pixels, which the design canvas
// fills exactly (each axis scaled on its own). A finger needs 48 dp (density-independent pixels,
// 160 to the inch) each way.
struct AuditTablet {
    static constexpr double kWidthPixels = 1280, kHeightPixels = 800, kDiagonalInches = 7;
    static constexpr double kFingerDp = 48;
    // Design points to dp along each axis of the 1280 x 768 canvas.
    static double dpPerPointX();
    static double dpPerPointY();
};

// One node whose box a scene's touch handler tests.
struct TouchTarget {
    std::string scene;  // the class of the scene's layer
    std::string nodeClass;
    int tag = 0;
    std::string frame;  // the sprite's (or the menu item's picture's) frame or file; empty for others
    engine::Rect box;   // in design (world) points, as the handler saw it
    double widthDp() const { return box.size.width * AuditTablet::dpPerPointX(); }
    double heightDp() const { return box.size.height * AuditTablet::dpPerPointY(); }
    bool passes() const {
        return widthDp() >= AuditTablet::kFingerDp && heightDp() >= AuditTablet::kFingerDp;
    }
};

// Tours every scene (scene_tour.h) and, on each, plays one touch that lands off the screen (down,
// move, up): it hits nothing, so every handler tests every box it holds, and the engine's probe
// records them (the menus' items among them). The targets in tour order, each node once a scene.
std::vector<TouchTarget> auditTouchTargets(Session& session);

// A table, one row a target: scene, node (class, tag, frame), its box's lower-left corner and size
// in points, its size in dp, pass or FAIL; then a line counting the failures. Returns that count.
int printTouchAudit(const std::vector<TouchTarget>& targets, std::ostream& out);

}  // namespace desktop
