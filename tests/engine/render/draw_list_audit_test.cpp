/*
 * Checks the audit of a finished draw list against lists written by hand, so that lists with
 * faults can be put in too. Each test describes batches of boxes, which audit() lays out as
 * vertices and batches and passes to auditDrawList with a 1280 by 768 canvas. The tests then read
 * the number of textures and the fault texts: for a texture split over calls without need, and for
 * quads that cannot be seen.
 */
#include "engine/render/draw_list_audit.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A hand-made list: quads as boxes, batches as runs of (texture, quads).
struct HandQuad {
    float minX, minY, maxX, maxY;
    unsigned char alpha = 255;
};
struct HandBatch {
    Texture* texture;
    std::vector<HandQuad> quads;
    BlendMode blend = BlendMode::Alpha;
};

DrawListAudit audit(const std::vector<HandBatch>& hand) {
    std::vector<Vertex> vertices;
    std::vector<DrawBatch> batches;
    for (const HandBatch& b : hand) {
        // The batch starts at the number of quads laid out so far, four vertices each, so it must
        // be pushed before its own vertices. Batches of 2 and 1 quads start at 0 and 2.
        batches.push_back({b.texture, b.blend, static_cast<std::uint32_t>(vertices.size() / 4),
                           static_cast<std::uint32_t>(b.quads.size())});
        for (const HandQuad& q : b.quads) {
            const Color4B c{255, 255, 255, q.alpha};
            vertices.push_back({q.minX, q.minY, 0, 1, c});
            vertices.push_back({q.maxX, q.minY, 1, 1, c});
            vertices.push_back({q.minX, q.maxY, 0, 0, c});
            vertices.push_back({q.maxX, q.maxY, 1, 0, c});
        }
    }
    return auditDrawList(vertices, batches, Rect(0, 0, 1280, 768));
}

class DrawListAuditTest : public ::testing::Test {
protected:
    RefPtr<Texture> make(const char* name) {
        return RefPtr<Texture>::adopt(new Texture(name, 1, 1, {255, 255, 255, 255}));
    }
    RefPtr<Texture> sheet = make("sheet.png"), button = make("button.png"), label = make("(label) 7");
};

TEST_F(DrawListAuditTest, TwoCallsOfOneTextureAreFaultedUnlessOverlapsBetweenChainThem) {
    struct Case {
        const char* name;
        std::vector<HandQuad> between;  // of other textures, between the sheet's two calls
        bool fault;
    };
    const HandQuad first{0, 0, 100, 100}, second{300, 0, 400, 100};
    // Two sheet calls are needed only if overlaps lead from the first quad to the second in
    // drawing order. In the chain of two, 50 to 200 lies on the first (0 to 100), 190 to 350 on
    // that, and the second (300 to 400) on that. In the wrong order 190 to 350 comes first and
    // could be drawn ahead of both sheet quads, which could then share a call.
    const Case cases[] = {
        {"nothing between", {}, true},
        {"a quad on neither", {{150, 0, 250, 100}}, true},
        {"a quad on the first only", {{50, 0, 150, 100}}, true},
        {"a quad on the second only", {{250, 0, 350, 100}}, true},
        {"a quad on both", {{50, 0, 350, 100}}, false},
        {"a chain of two", {{50, 0, 200, 100}, {190, 0, 350, 100}}, false},
        {"two that do not touch", {{50, 0, 150, 100}, {250, 0, 350, 100}}, true},
        {"a chain in the wrong order", {{190, 0, 350, 100}, {50, 0, 200, 100}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HandBatch> hand{{sheet.get(), {first}}};
        for (std::size_t i = 0; i < c.between.size(); ++i)
            hand.push_back({i % 2 ? label.get() : button.get(), {c.between[i]}});
        hand.push_back({sheet.get(), {second}});
        DrawListAudit result = audit(hand);
        // The sheet counts once although it has two calls. The quads between take turns with two
        // textures, so 0, 1 or 2 of them give 1, 2 or 3.
        EXPECT_EQ(result.textures, 1 + std::min<std::size_t>(c.between.size(), 2));
        ASSERT_EQ(result.faults.size(), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_NE(result.faults[0].find("sheet.png"), std::string::npos) << result.faults[0];
        }
    }
}

TEST_F(DrawListAuditTest, QuadsThatCannotBeSeenAreFaulted) {
    struct Case {
        const char* name;
        HandQuad quad;
        const char* why;  // null: seen
    };
    // A box that only touches the canvas edge is off it: ending at x = 0 or starting at y = 768 is
    // a fault, reaching x = 1 is not.
    const Case cases[] = {
        {"on the canvas", {10, 10, 20, 20}, nullptr},
        {"one point on the canvas", {-9, 10, 1, 20}, nullptr},
        {"fully transparent", {10, 10, 20, 20, 0}, "fully transparent"},
        {"without width", {10, 10, 10, 20}, "without area"},
        {"left of the canvas", {-10, 10, 0, 20}, "off the canvas"},
        {"above the canvas", {10, 768, 20, 790}, "off the canvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawListAudit result = audit({{button.get(), {c.quad}}});
        if (!c.why) {
            EXPECT_TRUE(result.faults.empty());
            continue;
        }
        ASSERT_EQ(result.faults.size(), 1u);
        EXPECT_NE(result.faults[0].find(c.why), std::string::npos) << result.faults[0];
        EXPECT_NE(result.faults[0].find("button.png"), std::string::npos) << result.faults[0];
    }
}

TEST_F(DrawListAuditTest, BlendModesCountApartAndAFullCallMayContinueInTheNext) {
    // One texture in two blend modes counts as two, and its two calls are no fault.
    DrawListAudit blends =
        audit({{sheet.get(), {{0, 0, 10, 10}}}, {sheet.get(), {{0, 0, 10, 10}}, BlendMode::Additive}});
    EXPECT_EQ(blends.textures, 2u);
    EXPECT_TRUE(blends.faults.empty());

    std::vector<HandQuad> full(DrawList::kMostQuadsPerCall, HandQuad{0, 0, 10, 10});
    DrawListAudit split = audit({{sheet.get(), full}, {sheet.get(), {{0, 0, 10, 10}}}});
    EXPECT_EQ(split.textures, 1u);
    EXPECT_TRUE(split.faults.empty());
    // One quad short of the limit, the first call could have taken the next quad.
    full.pop_back();
    EXPECT_EQ(audit({{sheet.get(), full}, {sheet.get(), {{0, 0, 10, 10}}}}).faults.size(), 1u)
        << "a call with room left is no reason for another";
}

}  // namespace
}  // namespace engine
