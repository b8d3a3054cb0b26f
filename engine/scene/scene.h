#pragma once

#include <cstdint>

#include "engine/scene/node.h"

namespace engine {

// The root of what the director shows: a container of the window's size, placed by its corner.
class Scene : public Node {
public:
    Scene();
    // A new scene holding one new layer of type L (made with `args`): how every game scene is made.
    template <class L, class... Args>
    static Scene* withLayer(Args&&... args) {
        Scene* scene = make<Scene>();
        scene->addChild(make<L>(std::forward<Args>(args)...));
        return scene;
    }
    // Scenes that stand between two others (transitions) say so; the director treats them apart.
    virtual bool isTransition() const { return false; }
    // The scene's first child, by convention its one layer (what the event log names).
    Node* layer() const { return children_.empty() ? nullptr : children_.front().get(); }

    // Entering, a scene notes the texture cache's request mark: once it has gone, the pictures
    // asked for before it entered that nothing uses any more are its own, and can go too.
    void onEnter() override;
    std::uint64_t textureMark() const { return textureMark_; }

private:
    std::uint64_t textureMark_ = 0;
};

}  // namespace engine
