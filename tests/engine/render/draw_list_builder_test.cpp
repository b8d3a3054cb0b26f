/*
 * Builds small scenes, has a DrawListBuilder turn them into a draw list, and compares its batches,
 * quads and corners with what the scene should give. The fixture starts each test from a reset
 * Director with a scene of one layer, to which the tests add their nodes. The builder and the list
 * live as long as the test, so a test can change the scene and build again to see what is kept and
 * what is let go. A reference returned by build() is to that one list and shows the newest build.
 */
#include "engine/render/draw_list_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/render/font_library.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"

namespace engine {
namespace {

// Each call makes a texture of its own, so two of the same name and size still count as different
// in a batch. The pixels are all zero, yet the tests expect the quads to be drawn: a quad is
// judged by its node's opacity, not by its image.
RefPtr<Texture> texture(int w, int h) {
    return RefPtr<Texture>::adopt(
        new Texture("t", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)));
}

class DrawListBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources");
        scene = make<Scene>();
        layer = make<Layer>();
        scene->addChild(layer);
    }
    // The scene is dropped before the pool is drained, so that nodes held by these two alone are
    // gone before the texture and font caches are reset.
    void TearDown() override {
        scene = nullptr;
        ReleasePool::shared().drain();
        TextureCache::shared().reset();
        FontLibrary::shared().reset();
        FileUtils::shared().reset();
        Director::shared().reset();
    }
    // Sprites left at the default place lie on one another, which holds them in the order they
    // were added. The parent keeps the sprite, so the pointer is good only while the sprite stays
    // in it.
    Sprite* sprite(Texture* t, Node* parent, Point at = {100, 100}) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(at);
        parent->addChild(s);
        return s;
    }
    const DrawList& build() {
        builder.build(*scene, list);
        return list;
    }

    RefPtr<Scene> scene;
    // A plain pointer: the scene holds the layer, so it is not to be used once TearDown has
    // dropped the scene.
    Layer* layer = nullptr;
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListBuilderTest, QuadsInDrawingOrderShareABatchWhileTheirTextureStaysTheSame) {
    RefPtr<Texture> a = texture(8, 8), b = texture(8, 8);
    // All five sprites share one place, so the last quad of a lies on b's and cannot join the
    // first batch. The quads run a, a, b, a, which puts the third batch's first quad at 3.
    sprite(a.get(), layer);
    sprite(a.get(), layer);
    sprite(b.get(), layer);
    sprite(a.get(), layer);
    Sprite* hidden = sprite(b.get(), layer);
    hidden->setVisible(false);
    const DrawList& drawn = build();
    ASSERT_EQ(drawn.batches().size(), 3u);
    EXPECT_EQ(drawn.batches()[0].texture, a.get());
    EXPECT_EQ(drawn.batches()[0].quadCount, 2u);
    EXPECT_EQ(drawn.batches()[1].texture, b.get());
    EXPECT_EQ(drawn.batches()[2].firstQuad, 3u);
    EXPECT_EQ(drawn.quadCount(), 4u) << "a hidden sprite adds nothing";
}

// A sprite of another texture between two quads of one sheet that it lies on splits them into
// three calls unless it cannot be seen; then it is left out and the sheet's two quads are one call.
TEST_F(DrawListBuilderTest, QuadsThatCannotBeSeenAreLeftOutAndDoNotSplitABatch) {
    struct Case {
        const char* name;
        void (*change)(Sprite&);
        bool seen;
    };
    // The other sprite is 8 by 8 about its position, so 4 to each side. At x = 1284 it starts at
    // 1280 and at y = -4 it ends at 0, only touching the canvas, and is left out. At x = -3 it
    // reaches x = 1 and is drawn, as it is with an opacity of 1.
    const Case cases[] = {
        {"as it is", [](Sprite&) {}, true},
        {"fully transparent", [](Sprite& s) { s.setOpacity(0); }, false},
        {"scaled to 0", [](Sprite& s) { s.setScale(0); }, false},
        {"scaled to 0 on y only", [](Sprite& s) { s.setScaleY(0); }, false},
        {"left of the canvas", [](Sprite& s) { s.setPosition(-4.5f, 300); }, false},
        {"right of the canvas", [](Sprite& s) { s.setPosition(1284, 300); }, false},
        {"below the canvas", [](Sprite& s) { s.setPosition(600, -4); }, false},
        {"above the canvas", [](Sprite& s) { s.setPosition(600, 772); }, false},
        {"one pixel on the canvas", [](Sprite& s) { s.setPosition(-3, 300); }, true},
        {"nearly transparent", [](Sprite& s) { s.setOpacity(1); }, true},
    };
    // The sheet's quads cover the whole canvas, so whatever of the other sprite shows lies on them.
    RefPtr<Texture> sheet = texture(1300, 800), other = texture(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->removeAllChildren();
        sprite(sheet.get(), layer, {640, 384});
        // The change comes after the sprite has its default place, so a case that sets no position
        // tests a sprite that is on the canvas.
        c.change(*sprite(other.get(), layer));
        sprite(sheet.get(), layer, {640, 384});
        const DrawList& drawn = build();
        EXPECT_EQ(drawn.quadCount(), c.seen ? 3u : 2u);
        EXPECT_EQ(drawn.batches().size(), c.seen ? 3u : 1u);
    }
}

// A sheet's quad after a button of another texture joins the sheet's batch, drawn before the
// button, when it does not touch the button; touching it, it keeps its place after the button.
TEST_F(DrawListBuilderTest, ASheetsQuadJoinsItsBatchPastAQuadItDoesNotTouch) {
    struct Case {
        const char* name;
        Point secondSheetQuad;
        std::size_t batches;
    };
    // The button covers x from 196 to 204. A sheet quad at 208 starts at 204, sharing just the
    // edge, and may be drawn before the button; one at 204 starts at 200, lies on it and needs a
    // third batch.
    const Case cases[] = {
        {"clear of the button", {300, 100}, 2},
        {"touching its edge only", {208, 100}, 2},
        {"over the button", {204, 100}, 3},
    };
    RefPtr<Texture> sheet = texture(8, 8), button = texture(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->removeAllChildren();
        sprite(sheet.get(), layer, {100, 100});
        sprite(button.get(), layer, {200, 100});
        sprite(sheet.get(), layer, c.secondSheetQuad);
        const DrawList& drawn = build();
        ASSERT_EQ(drawn.batches().size(), c.batches);
        ASSERT_EQ(drawn.quadCount(), 3u);
        const DrawBatch& first = drawn.batches()[0];
        EXPECT_EQ(first.texture, sheet.get());
        EXPECT_EQ(first.quadCount, c.batches == 2 ? 2u : 1u);
        // The button's quad is still the last quad drawn over the first sheet quad, and every
        // quad's corners stayed with it.
        const DrawBatch& buttonBatch = drawn.batches()[1];
        EXPECT_EQ(buttonBatch.texture, button.get());
        EXPECT_EQ(buttonBatch.firstQuad, first.quadCount);
        EXPECT_FLOAT_EQ(drawn.vertices()[buttonBatch.firstQuad * 4].x, 196);
        // The second sheet quad is at index 1 when it joined the first batch, ahead of the button,
        // and at 2 when it stayed behind it.
        std::size_t moved = c.batches == 2 ? 1 : 2;
        EXPECT_FLOAT_EQ(drawn.vertices()[moved * 4].x, c.secondSheetQuad.x - 4);
    }
}

TEST_F(DrawListBuilderTest, ABatchNodeWithManyChildrenIsOneBatch) {
    SpriteBatchNode* batch = SpriteBatchNode::create("home/unitMenu.png");
    // The sprites below are made from this texture, so the test stops here if the sheet did not
    // load.
    ASSERT_NE(batch->texture(), nullptr) << "a packaged sheet";
    // The centres run from x = 0 to 499 at y = 50, on the canvas, so none of the sprites is left
    // out as unseen.
    for (int i = 0; i < 500; ++i) sprite(batch->texture(), batch, {static_cast<float>(i), 50});
    layer->addChild(batch);
    const DrawList& drawn = build();
    ASSERT_EQ(drawn.batches().size(), 1u);
    EXPECT_EQ(drawn.batches()[0].quadCount, 500u);
}

TEST_F(DrawListBuilderTest, CornersAreTheNodesContentCornersInWorldSpace) {
    RefPtr<Texture> t = texture(40, 20);
    Node* moved = make<Node>();
    moved->setPosition(300, 200);
    moved->setScale(0.5f);
    moved->setRotation(-15);
    layer->addChild(moved);
    // An anchor off the centre, unequal scales, a mirrored y and a turn on both sprite and parent
    // make a mistake in the order of the transforms show up in the corners. The negative scale
    // must not count as being without area.
    Sprite* s = sprite(t.get(), moved, {30, 40});
    s->setAnchorPoint({0.2f, 0.7f});
    s->setScaleX(1.25f);
    s->setScaleY(-1);
    s->setRotation(30);
    const DrawList& drawn = build();
    ASSERT_EQ(drawn.vertices().size(), 4u);
    // Listed in the order of a quad's vertices: along the lower edge first, then along the upper.
    const Point corners[4] = {{0, 0}, {40, 0}, {0, 20}, {40, 20}};
    for (int i = 0; i < 4; ++i) {
        Point expected = s->convertToWorldSpace(corners[i]);
        EXPECT_NEAR(drawn.vertices()[i].x, expected.x, 1e-3) << "corner " << i;
        EXPECT_NEAR(drawn.vertices()[i].y, expected.y, 1e-3) << "corner " << i;
    }
}

TEST_F(DrawListBuilderTest, LabelTextImagesAreSharedAndLetGoWhenNoLongerDrawn) {
    Label* first = Label::create("Loading", "Helvetica-Bold", 30);
    Label* twin = Label::create("Loading", "Helvetica-Bold", 30);
    layer->addChild(first);
    layer->addChild(twin);
    const DrawList& drawn = build();
    EXPECT_EQ(builder.labelImageCount(), 1u);
    ASSERT_EQ(drawn.batches().size(), 1u) << "two labels of one text draw one image";
    EXPECT_EQ(drawn.batches()[0].quadCount, 2u);

    // Holding the image here lets its count be read after the builder and the list have moved on
    // to the new text.
    RefPtr<Texture> oldImage = drawn.batches()[0].texture;
    // Both labels must change, since one left with the old text would still need the old image.
    first->setText("Loading .");
    twin->setText("Loading .");
    build();
    EXPECT_EQ(builder.labelImageCount(), 1u);
    EXPECT_EQ(oldImage->referenceCount(), 1) << "only this test still holds the old text's image";

    // One label leaves the scene and the other is only hidden: either way it is no longer drawn
    // and must not keep its image.
    first->removeFromParent();
    twin->setVisible(false);
    build();
    EXPECT_EQ(builder.labelImageCount(), 0u);
    EXPECT_TRUE(list.batches().empty());
}

}  // namespace
}  // namespace engine
