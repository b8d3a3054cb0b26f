/*
 * Builds a still scene from two colour layers and a table of text lines, laid out on a 1280 by 768
 * canvas.
 */
#include "platform/desktop/display/title_card.h"

#include "engine/scene/label.h"
#include "engine/scene/layer.h"

namespace desktop {
namespace {

// One row of text; x is not here because every line shares the canvas's middle, 640.
struct CardLine {
    const char* text;
    float size;
    float y;
    engine::Color3B color;
};

constexpr engine::Color4B kSky{70, 160, 230, 255};
constexpr engine::Color4B kGrass{90, 180, 80, 255};
constexpr float kGrassHeight = 170;
// The last line's y of 85 is half of kGrassHeight, which places it on the grass; change the two
// together.
constexpr CardLine kLines[] = {
    {"Merrivale", 150, 450, {255, 255, 255}},
    {"an English day at the amusement park", 44, 320, {255, 240, 160}},
    {"click to start", 32, 85, {255, 255, 255}},
};

}  // namespace

engine::RefPtr<engine::Scene> makeTitleCard() {
    engine::RefPtr<engine::Scene> card = engine::make<engine::Scene>();
    // Both layers are opaque and overlap, so the sky goes in first, then the grass, then the text.
    card->addChild(engine::make<engine::ColorLayer>(kSky, 1280, 768));
    card->addChild(engine::make<engine::ColorLayer>(kGrass, 1280, kGrassHeight));
    for (const CardLine& line : kLines) {
        engine::Label* label = engine::Label::create(line.text, "ArialRoundedMTBold", line.size);
        label->setPosition(640, line.y);
        label->setColor(line.color);
        card->addChild(label);
    }
    return card;
}

}  // namespace desktop
