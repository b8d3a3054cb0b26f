/*
 * Turns the nodes of the scene on view into textured quads, appended to the caller's draw list in
 * the order the visit reaches them. build() drives the frame: it marks the kept text images
 * unused, visits the nodes, lays a fade's cover on top, closes the list and drops the text images
 * that no label asked for. addNode() picks the method for a node's kind, and that method works out
 * a local rectangle, texture coordinates and a colour. The list is handed plain texture pointers,
 * while white_ and labels_ own the textures made here.
 */
#include "engine/render/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/transition.h"
#include "engine/render/font_library.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {

// Corners go bottom left, bottom right, top left, top right. The picture's first pixel row is at v
// 0, so the bottom corners have v 1.
constexpr QuadTexCoords kWholeTexture{{0, 1}, {1, 1}, {0, 0}, {1, 0}};

// Clamping comes first, so a value outside 0 to 1 cannot wrap round in the byte: 1.2 gives 255,
// and 0.5 gives 128 (127.5 rounded up).
unsigned char toByte(float unit) {
    return static_cast<unsigned char>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

// Where a sprite's picture sits in its texture, as texture coordinates of the quad's corners.
// A rotated frame is stored turned 90 degrees clockwise, so the picture's bottom-left corner is
// the stored rectangle's top-left one.
QuadTexCoords spriteTexCoords(const Rect& r, bool rotated, bool flipX, bool flipY, float texW, float texH) {
    // `r` counts pixels from the texture's top left, so minY is the top edge. A 20 by 10 frame at
    // (30, 40) in a 100 by 100 texture spans u 0.3 to 0.5 and v 0.4 to 0.5.
    if (!rotated) {
        float left = r.minX() / texW, right = r.maxX() / texW;
        float top = r.minY() / texH, bottom = r.maxY() / texH;
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        return {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    }
    // `r` keeps the upright size, so the stored area is as wide as the picture is high: the same
    // 20 by 10 frame spans u 0.3 to 0.4 and v 0.4 to 0.6.
    float left = r.minX() / texW, right = (r.minX() + r.size.height) / texW;
    float top = r.minY() / texH, bottom = (r.minY() + r.size.width) / texH;
    // The picture's horizontal axis runs along v here, so a horizontal flip swaps top and bottom.
    if (flipX) std::swap(top, bottom);
    if (flipY) std::swap(left, right);
    return {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
}

}  // namespace

// A single opaque white pixel: multiplied by a vertex colour it gives that colour, so plain fills
// are drawn just as pictures are.
DrawListBuilder::DrawListBuilder()
    : white_(RefPtr<Texture>::adopt(
          new Texture("(white)", 1, 1, {255, 255, 255, 255}, Texture::Owner::renderer))) {}

void DrawListBuilder::build(const Scene& scene, DrawList& out) {
    out.clear();
    out.setVisibleArea(Rect(0, 0, scene.contentSize().width, scene.contentSize().height));
    for (auto& entry : labels_) entry.second.used = false;

    const Scene* shown = &scene;
    const auto* fade = dynamic_cast<const TransitionFade*>(&scene);
    float cover = 0;
    if (fade) {
        float p = fade->progress();
        // The scenes change places when the cover is complete: progress 0.25 gives cover 0.5, 0.5
        // gives 1 and 0.75 gives 0.5 again.
        shown = p < 0.5f ? fade->outgoing() : fade->incoming();
        cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    }
    if (shown) shown->visit([&](const Node& node, const Affine& world) { addNode(node, world, out); });
    if (fade && cover > 0) {
        Color3B through = fade->throughColor();
        Size canvas = scene.contentSize();
        // Added after the scene's own quads, so it lies over them.
        addSolid(Affine(), Rect(0, 0, canvas.width, canvas.height),
                 {through.r, through.g, through.b, toByte(cover)}, out);
    }
    out.finish();

    // Only after the visit is it known which images are in use. Those erased here were not asked
    // for this frame, so no quad just added names them.
    for (auto it = labels_.begin(); it != labels_.end();)
        it = it->second.used ? std::next(it) : labels_.erase(it);
}

// The first cast that fits decides, subclasses included; a node that fits none adds no quad.
void DrawListBuilder::addNode(const Node& node, const Affine& world, DrawList& out) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node))
        addSprite(*sprite, world, out);
    else if (const auto* layer = dynamic_cast<const ColorLayer*>(&node))
        addColorLayer(*layer, world, out);
    else if (const auto* label = dynamic_cast<const Label*>(&node))
        addLabel(*label, world, out);
    else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&node))
        addParticles(*particles, world, out);
}

void DrawListBuilder::addSprite(const Sprite& sprite, const Affine& world, DrawList& out) {
    Texture* texture = sprite.texture();
    // The pixel sizes become divisors in the texture coordinates, so they must be above zero.
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const SpriteFrame* frame = sprite.displayFrame();
    Rect rect =
        frame ? frame->rect() : Rect(0, 0, texture->contentSize().width, texture->contentSize().height);
    Point offset = frame ? frame->offset() : Point();
    // A trimmed picture sits at its offset from the centre of the untrimmed one; a flip mirrors that too.
    if (sprite.isFlipX()) offset.x = -offset.x;
    if (sprite.isFlipY()) offset.y = -offset.y;
    Size content = sprite.contentSize();
    // With a 100 by 50 content box, a 60 by 30 frame and offset (5, -2), the rectangle starts at
    // (25, 8); flipped horizontally it starts at (15, 8).
    Rect local(offset.x + (content.width - rect.size.width) / 2,
               offset.y + (content.height - rect.size.height) / 2, rect.size.width, rect.size.height);
    QuadTexCoords uv = spriteTexCoords(rect, frame && frame->rotated(), sprite.isFlipX(), sprite.isFlipY(),
                                       static_cast<float>(texture->pixelWidth()),
                                       static_cast<float>(texture->pixelHeight()));
    Color3B c = sprite.color();
    out.addQuad(texture, BlendMode::Alpha, world, local, uv, {c.r, c.g, c.b, sprite.opacity()});
}

void DrawListBuilder::addColorLayer(const ColorLayer& layer, const Affine& world, DrawList& out) {
    Color4B fill = layer.fillColor();
    Size size = layer.contentSize();
    if (fill.a > 0) addSolid(world, Rect(0, 0, size.width, size.height), fill, out);
}

void DrawListBuilder::addSolid(const Affine& world, const Rect& rect, Color4B color, DrawList& out) {
    out.addQuad(white_.get(), BlendMode::Alpha, world, rect, kWholeTexture, color);
}

void DrawListBuilder::addLabel(const Label& label, const Affine& world, DrawList& out) {
    Texture* image = labelImage(label);
    if (!image) return;
    // The text image is centred in the label's box, which it fills when the label measured it with
    // the same font.
    Size content = label.contentSize();
    auto w = static_cast<float>(image->pixelWidth()), h = static_cast<float>(image->pixelHeight());
    // An image wider than the box hangs over equally on both sides: 110 pixels in a box of 100
    // start at -5.
    Rect local((content.width - w) / 2, (content.height - h) / 2, w, h);
    Color3B c = label.color();
    out.addQuad(image, BlendMode::Alpha, world, local, kWholeTexture, {c.r, c.g, c.b, label.opacity()});
}

void DrawListBuilder::addParticles(const ParticleSystem& system, const Affine& world, DrawList& out) {
    Texture* texture = system.texture();
    if (!texture) return;
    BlendMode blend = system.isBlendAdditive() ? BlendMode::Additive : BlendMode::Alpha;
    for (const ParticleSystem::Particle& p : system.particles()) {
        if (p.size <= 0) continue;
        // Each particle is a square of its size about its position, turned clockwise by its rotation.
        float radians = p.rotation * static_cast<float>(M_PI) / 180.0f;
        float c = std::cos(radians), s = std::sin(radians);
        // The signs of the sine make the turn clockwise with y pointing up: at 90 degrees the
        // square's right side ends at the bottom.
        Affine place{c, -s, s, c, p.position.x, p.position.y};
        Rect square(-p.size / 2, -p.size / 2, p.size, p.size);
        Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)};
        // `place` applies first and the node's own transform after it, so particles move, turn and
        // scale with their system.
        out.addQuad(texture, blend, world * place, square, kWholeTexture, color);
    }
}

Texture* DrawListBuilder::labelImage(const Label& label) {
    // The text comes last, so line breaks inside it cannot be taken for the end of the font name
    // or size. Labels equal in all three share one image.
    std::string key = label.fontName() + '\n' + std::to_string(label.fontSize()) + '\n' + label.text();
    auto found = labels_.find(key);
    if (found == labels_.end()) {
        LabelImage entry;
        DecodedImage text = FontLibrary::shared().render(label.text(), label.fontName(), label.fontSize());
        // An empty image is kept as an entry with a null texture, so a text that draws nothing is
        // not rasterised again each frame.
        if (!text.rgba.empty())
            entry.texture =
                RefPtr<Texture>::adopt(new Texture("(label) " + label.text(), text.width, text.height,
                                                   std::move(text.rgba), Texture::Owner::renderer));
        found = labels_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.used = true;
    // The map keeps ownership; the pointer holds until a build() in which no label asks for this
    // key.
    return found->second.texture.get();
}

}  // namespace engine
