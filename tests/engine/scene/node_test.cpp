/*
 * Pins down the geometry, child order, stage life cycle and ownership of scene nodes. Nodes come
 * from make, which leaves them to the release pool until it is drained, so a test that drains the
 * pool or draws frames gives its nodes a parent first. Roots are held in a RefPtr and entered by
 * calling onEnter directly, without a scene. The director is reset around each test because its
 * state is shared.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"

namespace engine {
namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
};

// The caller gets a plain pointer that owns nothing: unless the node is given a parent, it lasts
// only until the release pool is drained.
Node* box(float w, float h) {
    Node* n = make<Node>();
    n->setContentSize({w, h});
    n->setAnchorPoint({0.5f, 0.5f});
    return n;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceWithScaleAndRotation) {
    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        Point anchor;
        Rect expected;
    };
    // With the position at (100, 200) and a centred anchor, a 40-point side runs from 80 to 120 in
    // x. Stretched by 1.25 it is 50 wide and starts at 100 - 25 = 75. With the anchor at the
    // bottom centre the box starts at y 200 itself.
    const Case cases[] = {
        {"plain, centred", 1, 1, 0, {0.5f, 0.5f}, {80, 180, 40, 40}},
        {"stretched 1.25 in x", 1.25f, 1, 0, {0.5f, 0.5f}, {75, 180, 50, 40}},
        {"mirrored by a negative scale", -1, 1, 0, {0.5f, 0.5f}, {80, 180, 40, 40}},
        {"rotated 90 degrees", 1, 1, 90, {0.5f, 0.5f}, {80, 180, 40, 40}},
        {"anchored at the bottom centre", 1, 1, 0, {0.5f, 0}, {80, 200, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = box(40, 40);
        n->setPosition(100, 200);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setAnchorPoint(c.anchor);
        expectRect(n->boundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(NodeTest, ARotatedNodeIsHitByItsEnclosingBox) {
    Node* board = box(400, 20);
    board->setPosition(640, 300);
    board->setRotation(9);
    Rect r = board->boundingBox();
    // 400 wide at 9 degrees spans about 62.6 + 19.8 points vertically.
    EXPECT_NEAR(r.size.height, 400 * std::sin(9 * M_PI / 180) + 20 * std::cos(9 * M_PI / 180), 1e-2);
    EXPECT_TRUE(r.containsPoint({r.maxX(), r.maxY()})) << "edges count as inside";
}

TEST_F(NodeTest, ClockwiseRotationAndConversionsRoundTrip) {
    Node* parent = box(200, 100);
    parent->setPosition(300, 300);
    parent->setScale(2);
    Node* child = box(10, 10);
    parent->addChild(child);
    child->setPosition(150, 50);
    child->setRotation(90);
    // Clockwise: the child's local +x points down on the screen.
    Point tip = child->convertToWorldSpace({10, 5});
    Point centre = child->convertToWorldSpace({5, 5});
    EXPECT_NEAR(tip.x, centre.x, 1e-3);
    // World y grows upwards, so a smaller y is lower on the screen; a counter-clockwise turn would
    // put the tip above the centre.
    EXPECT_LT(tip.y, centre.y);
    Point back = child->convertToNodeSpace(tip);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndScaleAboutTheirAnchor) {
    Node* layer = box(100, 100);
    layer->setIgnoresAnchorForPosition(true);
    layer->setPosition(10, 20);
    expectRect(layer->boundingBox(), 10, 20, 100, 100);
    // The corner at (10, 20) puts the centre anchor at (60, 70). Doubling to 200 about that point
    // moves the corner to 60 - 100 = -40 and 70 - 100 = -30.
    layer->setScale(2);
    expectRect(layer->boundingBox(), -40, -30, 200, 200);
}

TEST_F(NodeTest, ChildrenAreInZThenInsertionOrderAndTagZeroIsARealTag) {
    RefPtr<Node> parent = RefPtr<Node>::adopt(new Node);
    Node* a = make<Node>();
    Node* b = make<Node>();
    Node* c = make<Node>();
    Node* d = make<Node>();
    parent->addChild(a, 1, 0);
    parent->addChild(b, -1, 7);
    parent->addChild(c, 1, 0);
    parent->addChild(d);  // no tag
    std::vector<Node*> order;
    for (auto& child : parent->children()) order.push_back(child.get());
    // z comes first: b at -1, d at the default between them, then a and c, which share z 1 and
    // keep the order they were added in.
    EXPECT_EQ(order, (std::vector<Node*>{b, d, a, c}));
    EXPECT_EQ(parent->getChildByTag(0), a) << "the first match in child order";
    EXPECT_EQ(parent->getChildByTag(Node::kNoTag), nullptr) << "no tag is never found";
    EXPECT_EQ(d->tag(), Node::kNoTag);

    // Only the first match goes; c has the same tag and is what the next lookup finds.
    parent->removeChildByTag(0);
    EXPECT_EQ(parent->getChildByTag(0), c);
    parent->removeChildByTag(12345);  // not there: nothing happens
    parent->reorderChild(b, 5);
    EXPECT_EQ(parent->children().back().get(), b);
}

TEST_F(NodeTest, EnterAndExitReachEveryDescendantAndDetachingIsSafe) {
    RefPtr<Node> root = RefPtr<Node>::adopt(new Node);
    Node* child = make<Node>();
    Node* grandchild = make<Node>();
    child->addChild(grandchild);
    root->addChild(child);
    root->onEnter();
    EXPECT_TRUE(grandchild->isRunning());
    Node* late = make<Node>();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning()) << "a child added to a running parent enters at once";
    // The grandchild is not detached itself; it stops running because the exit passes down through
    // the child.
    child->removeFromParent(false);
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(child->parent(), nullptr);
    child->removeFromParent();  // no parent: harmless
    root->onExit();
}

TEST_F(NodeTest, TheReleasePoolKeepsNewObjectsToTheEndOfTheFrame) {
    struct Counted : Node {
        explicit Counted(int& deaths) : deaths_(deaths) {}
        ~Counted() override { ++deaths_; }
        int& deaths_;
    };
    int deaths = 0;
    RefPtr<Node> parent = RefPtr<Node>::adopt(new Node);
    // Nobody but the release pool holds this node, while the next one is also held by its parent.
    make<Counted>(deaths);
    parent->addChild(make<Counted>(deaths));
    EXPECT_EQ(deaths, 0);
    ReleasePool::shared().drain();
    EXPECT_EQ(deaths, 1) << "the one nobody kept is gone, the child lives";
    parent->removeAllChildren();
    EXPECT_EQ(deaths, 2);
}

// A node held only by its parent moves to another parent: it is alive there and runs its actions,
// whether it moves off the stage with an action waiting or on the stage and is given one after.
TEST_F(NodeTest, ReparentingKeepsANodeAlive) {
    struct Watched : Node {
        explicit Watched(bool* flag) : flag_(flag) {}
        ~Watched() override { *flag_ = true; }
        bool* flag_;
    };
    // The two passes differ in when the root enters and when the action is given: off the stage
    // the action is set before the move and waits for the enter, on the stage it is set after the
    // move.
    for (bool onStage : {false, true}) {
        SCOPED_TRACE(onStage ? "on the stage" : "off the stage");
        RefPtr<Node> root = RefPtr<Node>::adopt(new Node);
        Node* from = make<Node>();
        Node* to = make<Node>();
        root->addChild(from);
        root->addChild(to);
        if (onStage) root->onEnter();
        bool destroyed = false;
        Node* child = make<Watched>(&destroyed);
        from->addChild(child, 3, 42);
        if (!onStage) child->runAction(MoveBy::create(0.5f, {30, 0}));
        Director::shared().drawFrame();  // the release pool lets go: the parent is the only owner

        // The old parent is the only owner here, so the child must be held across the move or it
        // would be destroyed between the two parents. The call names no tag, and the child keeps
        // its 42.
        to->addChild(child);
        ASSERT_FALSE(destroyed);
        EXPECT_EQ(child->parent(), to);
        EXPECT_TRUE(from->children().empty());
        EXPECT_EQ(to->getChildByTag(42), child);
        if (onStage) {
            EXPECT_TRUE(child->isRunning());
            child->runAction(MoveBy::create(0.5f, {30, 0}));
        } else {
            root->onEnter();
        }
        // At 60 frames a second the 0.5 s move takes 30 frames; the 31st gives it one to spare,
        // and a finished move must stay at exactly 30.
        for (int i = 0; i < 31; ++i) Director::shared().drawFrame();
        EXPECT_FLOAT_EQ(child->position().x, 30);
        root->onExit();
        root->cleanup();
    }
}

}  // namespace
}  // namespace engine
