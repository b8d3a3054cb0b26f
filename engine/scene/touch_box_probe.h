#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

class Node;

// Records which nodes' bounding boxes are asked for while a touch is dispatched: the boxes the
// touch handlers test, which are the targets a finger can hit. Tools audit them; the game never
// makes one. At most one records at a time (drawing thread only).
class TouchBoxProbe {
public:
    struct Box {
        const Node* node;  // identity only: the node may be gone by the time the box is read
        int tag;
        std::string className;
        Rect world;  // the box in design (world) points when it was asked for
    };

    TouchBoxProbe();
    ~TouchBoxProbe();
    TouchBoxProbe(const TouchBoxProbe&) = delete;
    TouchBoxProbe& operator=(const TouchBoxProbe&) = delete;

    // Each node once, in the order first asked.
    const std::vector<Box>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

    // The touch dispatcher holds one while it hands a touch to its delegates.
    class Dispatch {
    public:
        Dispatch();
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
    };

    // Node::boundingBox tells the probe recording during a dispatch, if any.
    static void asked(const Node& node, Rect box);

private:
    std::vector<Box> boxes_;
};

}  // namespace engine
