/*
 * Checks how DrawList gathers quads into calls: those of one texture and blend mode come together
 * as far as overlapping quads allow, and a call has a largest size. The fixture's draw() refills
 * one list from a row of quads, hiding each quad's number in its colour, and calls() reads the
 * result back as text. A table of small cases gives the exact calls expected. Random scenes then
 * check the rules that must hold for any order, and a last test overfills a call.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr QuadTexCoords kWhole{{0, 1}, {1, 1}, {0, 0}, {1, 0}};

// A quad as added: its texture (by letter) and box. Each quad's colour carries the number it was
// added with, so the order drawn can be read back from the list.
struct Added {
    char texture;
    Rect box;
    BlendMode blend = BlendMode::Alpha;
};

class DrawListTest : public ::testing::Test {
protected:
    // Takes letters from a to z only, as the letter is the index. The same letter gives the same
    // texture throughout a test, and its path is that letter, which calls() prints.
    Texture* texture(char letter) {
        RefPtr<Texture>& t = textures[letter - 'a'];
        if (!t) t = RefPtr<Texture>::adopt(new Texture(std::string(1, letter), 1, 1, {255, 255, 255, 255}));
        return t.get();
    }
    const DrawList& draw(const std::vector<Added>& quads) {
        // The list is used over and over, so it is cleared first, and its calls are read only
        // after finish().
        list.clear();
        list.setVisibleArea(Rect(0, 0, 1280, 768));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // The number is split over two bytes, the low one in red: 300 becomes red 44 and green
            // 1. Alpha stays 255 so that no quad is dropped as transparent.
            const Color4B numbered{static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8), 0, 255};
            list.addQuad(texture(quads[i].texture), quads[i].blend, Affine(), quads[i].box, kWhole, numbered);
        }
        list.finish();
        return list;
    }
    // The list's calls, each as its texture's letter and the numbers of its quads: "a0,2 b1".
    std::string calls() const {
        std::string out;
        for (const DrawBatch& b : list.batches()) {
            // A plus sign marks an additive call, so quad 1 of texture a reads "a+1".
            out += (out.empty() ? "" : " ") + b.texture->path() + (b.blend == BlendMode::Additive ? "+" : "");
            for (std::uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q)
                out += (q == b.firstQuad ? "" : ",") + std::to_string(numberOf(q));
        }
        return out;
    }
    // Takes a place in drawing order and gives the number the quad was added with, putting the two
    // bytes together again: 44 and 1 give 300.
    std::size_t numberOf(std::size_t quad) const {
        const Color4B& c = list.vertices()[quad * 4].color;
        return c.r | static_cast<std::size_t>(c.g) << 8;
    }

    // Declared before the list and so destroyed after it, which keeps the textures alive for as
    // long as the list.
    RefPtr<Texture> textures[26];
    DrawList list;
};

Rect box(float x, float y, float size = 10) {
    return Rect(x, y, size, size);
}

TEST_F(DrawListTest, EachTexturesQuadsAreDrawnTogetherWhereNoOverlapHoldsThemApart) {
    struct Case {
        const char* name;
        std::vector<Added> quads;
        const char* calls;
    };
    // In the chain of overlaps, a2 (12 to 22) is clear of a0 (0 to 10) but lies on b1 (5 to 15),
    // so it must wait. Where two quads of one texture overlap, a2 (105 to 115) waits for b1 (100
    // to 110), and a3 (112 to 122), though clear of b1, lies on a2 and waits with it; a4 is clear
    // of them all and joins a0.
    const Case cases[] = {
        {"one texture", {{'a', box(0, 0)}, {'a', box(5, 5)}}, "a0,1"},
        {"a sheet around a button it does not touch",
         {{'a', box(0, 0)}, {'b', box(100, 0)}, {'a', box(200, 0)}},
         "a0,2 b1"},
        {"a sheet's quad over the button keeps its place",
         {{'a', box(0, 0)}, {'b', box(100, 0)}, {'a', box(105, 0)}},
         "a0 b1 a2"},
        {"touching edges do not overlap",
         {{'a', box(0, 0)}, {'b', box(10, 0)}, {'a', box(20, 0)}},
         "a0,2 b1"},
        {"a chain of overlaps", {{'a', box(0, 0)}, {'b', box(5, 0)}, {'a', box(12, 0)}}, "a0 b1 a2"},
        {"three textures in turns",
         {{'a', box(0, 0)},
          {'b', box(100, 0)},
          {'c', box(200, 0)},
          {'a', box(300, 0)},
          {'b', box(400, 0)},
          {'c', box(500, 0)}},
         "a0,3 b1,4 c2,5"},
        // The sheet's quad on the button waits for it; the sheet's quads after it that lie clear of
        // the button go on with the sheet, and the label on one of those follows them.
        {"quads pass one that waits",
         {{'a', box(0, 0)}, {'b', box(100, 0)}, {'a', box(105, 0)}, {'a', box(300, 0)}, {'b', box(305, 0)}},
         "a0,3 b1,4 a2"},
        {"two quads of one texture that overlap keep their order",
         {{'a', box(0, 0)},
          {'b', box(100, 0)},
          {'a', box(105, 0)},
          {'a', box(112, 0)},
          {'a', box(300, 0)},
          {'b', box(400, 0)}},
         "a0,4 b1,5 a2,3"},
        {"blend modes are drawn apart",
         {{'a', box(0, 0)}, {'a', box(100, 0), BlendMode::Additive}, {'a', box(200, 0)}},
         "a0,2 a+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw(c.quads);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(list.drawCalls(), list.batches().size());
    }
}

// Scattered quads of three textures: whatever the list does, it draws every quad once, each two that
// overlap in the order they were added, and in no more calls than that order takes.
TEST_F(DrawListTest, ScatteredQuadsKeepTheOrderOfEveryTwoThatOverlap) {
    // The fixed seed gives the same run of numbers each time, so a failing scene can be met again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, 600), size(5, 120);
    std::uniform_int_distribution<int> letter(0, 2);
    std::size_t fewerCalls = 0;
    for (int scene = 0; scene < 200; ++scene) {
        // The boxes start at 600 at most and are at most 120 wide, so they end by 720, inside the
        // visible area, and none may be left out.
        std::vector<Added> quads;
        for (int i = 0; i < 40; ++i)
            quads.push_back(
                {static_cast<char>('a' + letter(random)), box(place(random), place(random), size(random))});
        // Counts the runs of one texture in the order added, which is what drawing without any
        // reordering would take: a, a, b, a gives 3.
        std::size_t callsAsAdded = 1;
        for (std::size_t i = 1; i < quads.size(); ++i)
            callsAsAdded += quads[i].texture != quads[i - 1].texture;
        draw(quads);
        SCOPED_TRACE("scene " + std::to_string(scene) + ": " + calls());
        ASSERT_EQ(list.quadCount(), quads.size());
        // Turns the drawing order round, from a quad's number to its place. The size stands for
        // "not found"; as the list holds as many quads as were added, finding every number means
        // each is drawn once.
        std::vector<std::size_t> drawnAt(quads.size(), quads.size());
        for (std::size_t q = 0; q < list.quadCount(); ++q) drawnAt[numberOf(q)] = q;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            ASSERT_LT(drawnAt[i], quads.size()) << "quad " << i << " is drawn";
            const Vertex& corner = list.vertices()[drawnAt[i] * 4];
            EXPECT_EQ(corner.x, quads[i].box.minX()) << "quad " << i << " keeps its corners";
            for (std::size_t j = i + 1; j < quads.size(); ++j) {
                const Rect &a = quads[i].box, &b = quads[j].box;
                // The comparisons are strict, so boxes that share just an edge, such as 0 to 10
                // and 10 to 20, are free to change places.
                bool overlap =
                    a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
                if (overlap) {
                    EXPECT_LT(drawnAt[i], drawnAt[j]) << "quads " << i << " and " << j << " overlap";
                }
            }
        }
        for (const DrawBatch& b : list.batches())
            for (std::uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q)
                EXPECT_EQ(quads[numberOf(q)].texture, b.texture->path()[0]);
        // Reordering may fail to save a call but must not cost one; the line below counts the
        // scenes where it saves.
        EXPECT_LE(list.drawCalls(), callsAsAdded);
        fewerCalls += list.drawCalls() < callsAsAdded;
    }
    EXPECT_GT(fewerCalls, 100u) << "most scattered scenes take fewer calls than their order added";
}

TEST_F(DrawListTest, ACallHoldsAtMostTheQuadsSixteenBitIndicesReach) {
    // One quad more than a call holds, with the same texture and box throughout, so nothing but
    // the limit can start the second call.
    std::vector<Added> quads(DrawList::kMostQuadsPerCall + 1, Added{'a', box(0, 0)});
    draw(quads);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].quadCount, DrawList::kMostQuadsPerCall);
    EXPECT_EQ(list.batches()[1].firstQuad, DrawList::kMostQuadsPerCall);
    EXPECT_EQ(list.batches()[1].quadCount, 1u);
}

}  // namespace
}  // namespace engine
