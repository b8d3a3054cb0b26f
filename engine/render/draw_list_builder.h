#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

namespace engine {

class ColorLayer;
class Label;
class Node;
class ParticleSystem;
class Scene;
class Sprite;

// Turns what a scene shows into quads: sprites (whole textures or sheet frames, trimmed and
// rotated frames included, flips), colour layers, labels, live particles and the fade between two scenes, in
// drawing order, with each node's colour and opacity. Label text is rasterised once and kept as
// a texture while a label shows it; the images of texts no longer drawn are let go after each frame.
class DrawListBuilder {
public:
    DrawListBuilder();
    // Replaces `out` with the quads of `scene` this frame. During a fade: the scene on view, under
    // the through colour at the fade's current cover.
    void build(const Scene& scene, DrawList& out);
    // Text images kept for the labels drawn in the last frame.
    std::size_t labelImageCount() const { return labels_.size(); }

private:
    void addNode(const Node& node, const Affine& world, DrawList& out);
    void addSprite(const Sprite& sprite, const Affine& world, DrawList& out);
    void addColorLayer(const ColorLayer& layer, const Affine& world, DrawList& out);
    void addLabel(const Label& label, const Affine& world, DrawList& out);
    void addParticles(const ParticleSystem& system, const Affine& world, DrawList& out);
    void addSolid(const Affine& world, const Rect& rect, Color4B color, DrawList& out);
    Texture* labelImage(const Label& label);

    struct LabelImage {
        RefPtr<Texture> texture;  // null when the text draws nothing
        bool used = false;
    };
    std::unordered_map<std::string, LabelImage> labels_;
    RefPtr<Texture> white_;
};

}  // namespace engine
