#pragma once

#include "engine/scene/node.h"

namespace engine {

// A node's entry with the action manager or the scheduler: the entry holds the node while it is on
// the stage (not paused). A node off the stage is not held: its last owner letting go destroys it,
// and the entry learns so (target null).
struct StageHold {
    Node* target = nullptr;  // null once the node is gone
    bool paused = true;

    void hold() {
        if (!paused) return;
        paused = false;
        target->retain();
    }
    // The caller may be inside one of the node's own methods (its exit or cleanup, or one of its own
    // steps): the reference goes to the release pool, which lets it go at the end of the frame.
    void letGo() {
        if (paused) return;
        paused = true;
        if (target) target->autorelease();
    }
};

}  // namespace engine
