/*
 * Checks whole scenes pixel by pixel: labels, colour layers, a fade between scenes, particles, and
 * a framebuffer whose shape differs from the design canvas. Static scenes go through the fixture's
 * render(), while the fade and particle tests hand the renderer to the director, step it frame by
 * frame and read back what it drew. Probe points sit a few points either side of an expected edge,
 * so a shape that is shifted or wrongly sized fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/render/font_library.h"
#include "engine/render/png_writer.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "pixel_test_fixture.h"

namespace engine::testing {
namespace {

using ScenePixelsTest = PixelTest;

// Takes the strongest channel, so a saturated colour counts as fully bright: (255, 204, 0) gives
// 255.
int brightness(Color4B c) {
    return std::max({c.r, c.g, c.b});
}

TEST_F(ScenePixelsTest, ALabelDrawsItsTextInItsColourInsideItsBox) {
    Label* label = Label::create("Loading . . .", "Helvetica-Bold", 30);
    label->setColor({255, 204, 0});
    label->setPosition(640, 384);
    layer_->addChild(label);
    EXPECT_FLOAT_EQ(label->contentSize().width,
                    FontLibrary::shared().measureWidth("Loading . . .", "Helvetica-Bold", 30))
        << "the renderer gives labels the metrics of the font it draws with";

    DecodedImage frame = render();
    Rect box = label->boundingBox();
    // Every lit pixel of the frame lies inside the label's box, and the text spans most of its width.
    float litLeft = 1e9f, litRight = -1e9f;
    Color4B brightest{0, 0, 0, 255};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The centre of pixel (x, y) in design points, which pixelAt maps back to the same
            // pixel: row 0 gives 767.5, and 768 - 767.5 truncates to row 0. It holds only for a
            // 1280 x 768 frame.
            Point p(static_cast<float>(x) + 0.5f, 767.5f - static_cast<float>(y));
            Color4B c = pixelAt(frame, p);
            if (brightness(c) < 40) continue;
            // One point of slack allows for soft edges and for a box that does not start on a
            // whole pixel.
            ASSERT_TRUE(p.x >= box.minX() - 1 && p.x <= box.maxX() + 1 && p.y >= box.minY() - 1 &&
                        p.y <= box.maxY() + 1)
                << "lit pixel at (" << p.x << ", " << p.y << ") outside the label's box";
            litLeft = std::min(litLeft, p.x);
            litRight = std::max(litRight, p.x);
            if (brightness(c) > brightness(brightest)) brightest = c;
        }
    EXPECT_GT(litRight - litLeft, box.size.width * 0.8f);
    EXPECT_TRUE(colorNear(brightest, {255, 204, 0, 255}, 6)) << "glyph cores in the label's colour";

    // New text is drawn at once, in a box of its own width.
    label->setText("0");
    frame = render();
    // `box` is still the old text's box, taken before setText.
    EXPECT_LT(label->contentSize().width, box.size.width / 4);
    // Both texts are centred at x = 640. The new one is under a quarter as wide, so it starts more
    // than 3/8 of the old width to the right of the old left edge and cannot reach this probe.
    EXPECT_LT(brightness(pixelAt(frame, {box.minX() + 4, 384})), 40) << "the old text is gone";
}

TEST_F(ScenePixelsTest, AColourLayerFillsItsSizeFromItsLowerLeftCorner) {
    ColorLayer* blue = make<ColorLayer>(Color4B{0, 0, 255, 255}, 150, 150);
    // The layer covers (0, 130) to (150, 280), so the probes at (5, 275) and (145, 135) are just
    // inside two opposite corners, and (155, 200) and (75, 125) are 5 points outside.
    blue->setPosition(0, 130);
    ColorLayer* invisible = make<ColorLayer>(Color4B{255, 255, 255, 0}, 150, 150);
    invisible->setPosition(300, 130);
    ColorLayer* half = make<ColorLayer>(Color4B{255, 255, 255, 128}, 100, 100);
    half->setPosition(50, 180);
    for (Layer* l : {blue, invisible}) layer_->addChild(l);
    // The z of 1 puts it over the blue layer that it is blended with.
    layer_->addChild(half, 1);

    DecodedImage frame = render();
    EXPECT_TRUE(colorNear(pixelAt(frame, {5, 275}), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, {145, 135}), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, {155, 200}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {75, 125}), kBlack));
    // Red and green are 255 x 128 / 255 = 128 over none; blue is 128 from the white plus 127 from
    // the layer beneath, 255 again.
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 230}), {128, 128, 255, 255}))
        << "half-transparent white over blue";
    EXPECT_TRUE(colorNear(pixelAt(frame, {375, 205}), kBlack)) << "an alpha-0 hit area draws nothing";
    EXPECT_EQ(offscreen_->renderer().drawCalls(), 1) << "the invisible layer costs no draw call";
}

TEST_F(ScenePixelsTest, TheFadeDarkensTheOutgoingSceneThenBrightensTheIncomingOne) {
    auto solidScene = [](Color4B c) {
        Scene* scene = make<Scene>();
        scene->addChild(make<ColorLayer>(c, 1280, 768));
        return scene;
    };
    Director& director = Director::shared();
    director.setRenderer(&offscreen_->renderer());
    director.runWithScene(solidScene(kRed));
    // One frame of the plain red scene comes before the fade begins.
    director.drawFrame(0.125);
    director.replaceScene(make<TransitionFade>(0.5f, solidScene(kGreen)));
    // Frames of 0.125 s: the fade starts, then is a quarter, half and three quarters through, then ends.
    const Color4B expected[] = {kRed, {128, 0, 0, 255}, kBlack, {0, 128, 0, 255}, kGreen};
    // The fade lasts 0.5 s, four steps of 0.125 s after its first frame. Each half runs over half
    // the time: at progress 0.25 the red is down to 50%, or 128, at 0.5 all is black, and at 0.75
    // the green is up to 128.
    for (const Color4B& colour : expected) {
        director.drawFrame(0.125);
        DecodedImage frame = offscreen_->renderer().readPixels();
        // Once the fade ends, the running scene is the green scene itself, so the cast is made
        // only while it is a transition.
        float progress = director.runningScene()->isTransition()
                             ? static_cast<TransitionFade*>(director.runningScene())->progress()
                             : 1.0f;
        EXPECT_TRUE(colorNear(pixelAt(frame, {640, 384}), colour)) << "fade progress " << progress;
        EXPECT_TRUE(colorNear(pixelAt(frame, {5, 5}), colour)) << "the whole canvas, progress " << progress;
    }
}

class ParticlePixelsTest : public PixelTest {
protected:
    // A description of green particles of size 40 that stay at the emitter for 5 s, one every
    // 0.05 s, drawn with a white texture.
    std::string writeSteadyParticle(const std::string& name) {
        Picture white(8, 8);
        white.fill(0, 0, 8, 8, kWhite);
        EXPECT_TRUE(writePng(folder_ + "white.png", white.image()));
        // Speed is zero and the start and finish sizes and colours are equal, so a particle looks
        // the same throughout its life and the probes do not depend on its age.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "100"},
            {"duration", "-1"},
            {"particleLifespan", "5"},
            {"speed", "0"},
            {"startParticleSize", "40"},
            {"finishParticleSize", "40"},
            {"startColorRed", "0"},
            {"startColorGreen", "1"},
            {"startColorBlue", "0"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "0"},
            {"finishColorGreen", "1"},
            {"finishColorBlue", "0"},
            {"finishColorAlpha", "1"},
            {"emitterType", "0"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "771"},
        };
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (auto& [key, value] : keys) xml += "<key>" + key + "</key><real>" + value + "</real>\n";
        // The texture is named without a folder; both files are written to the scratch folder.
        xml += "<key>textureFileName</key><string>white.png</string>\n</dict>\n</plist>\n";
        std::ofstream(folder_ + name) << xml;
        return folder_ + name;
    }
};

TEST_F(ParticlePixelsTest, LiveParticlesAreDrawnAndAdditiveOnesAddTheirColour) {
    std::string file = writeSteadyParticle("steady.plist");
    // The red ground tells the two modes apart: over black, both would show plain green.
    layer_->addChild(make<ColorLayer>(kRed, 1280, 768));
    ParticleSystem* normal = ParticleSystem::create(file);
    normal->setPosition(300, 300);
    ParticleSystem* additive = ParticleSystem::create(file);
    additive->setPosition(700, 300);
    additive->setBlendAdditive(true);
    layer_->addChild(normal, 1);
    layer_->addChild(additive, 1);
    Director::shared().setRenderer(&offscreen_->renderer());
    Director::shared().runWithScene(scene_.get());
    for (int i = 0; i < 10; ++i) Director::shared().drawFrame();
    // With no live particles, the colour checks below would say nothing about blending.
    ASSERT_FALSE(normal->particles().empty());

    DecodedImage frame = offscreen_->renderer().readPixels();
    EXPECT_TRUE(colorNear(pixelAt(frame, {300, 300}), kGreen)) << "blended over the red";
    // Red 255 from the ground plus green from the particles. Several particles lie on the same
    // spot, but a channel stops at 255, so their number does not matter.
    EXPECT_TRUE(colorNear(pixelAt(frame, {700, 300}), kYellow)) << "added onto the red";
    // 30 points above the emitter is beyond the particle's half size of 20.
    EXPECT_TRUE(colorNear(pixelAt(frame, {300, 330}), kRed)) << "the particle is 40 points wide";
}

class StretchedPixelsTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // The base SetUp has already made a 1280 x 768 renderer, which this one replaces. Points
        // now shrink by 0.5 on x and 0.625 on y.
        if (!IsSkipped()) start(640, 480);
    }
};

TEST_F(StretchedPixelsTest, TheDesignCanvasIsStretchedOntoTheFramebufferOnEachAxis) {
    // It becomes 320 x 240 pixels, columns 0 to 319 and rows 240 to 479. The probes at columns 317
    // and 322 and at rows 242 and 237 lie either side of its edges.
    ColorLayer* quarter = make<ColorLayer>(kBlue, 640, 384);  // the lower-left quarter of the canvas
    layer_->addChild(quarter);
    Picture picture(64, 64);
    picture.quarters(0, 0, 64, 64);
    RefPtr<Texture> texture = picture.texture("quarters");
    Sprite* centred = Sprite::createWithTexture(texture.get());
    centred->setPosition(960, 576);
    layer_->addChild(centred);

    DecodedImage frame = render();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    // Reads framebuffer pixels directly, because pixelAt applies the very stretch that is under
    // test.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(pixel(2, 477), kBlue));
    EXPECT_TRUE(colorNear(pixel(317, 242), kBlue));
    EXPECT_TRUE(colorNear(pixel(322, 242), kBlack));
    EXPECT_TRUE(colorNear(pixel(317, 237), kBlack));
    // The sprite's 64 x 64 points become 32 x 40 pixels about pixel (480, 120).
    EXPECT_TRUE(colorNear(pixel(470, 105), kRed));
    EXPECT_TRUE(colorNear(pixel(490, 135), kYellow));
    // The sprite reaches 16 pixels sideways and 20 up and down, so 18 and 22 are just outside it.
    EXPECT_TRUE(colorNear(pixel(480 + 18, 120), kBlack));
    EXPECT_TRUE(colorNear(pixel(480, 120 + 22), kBlack));
}

}  // namespace
}  // namespace engine::testing
