// The touch-target audit: every scene toured, the boxes its touch handlers test measured against a
// child's finger on a 7-inch tablet.
#include "platform/desktop/touch_audit.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "desktop/desktop_run.h"
#include "engine/core/director.h"

namespace {

using desktop::TouchTarget;

// The audit of today's scenes, made once for the suite.
class TouchAudit : public desktoptest::DesktopRun {
protected:
    static std::vector<TouchTarget>& audit() {
        static std::vector<TouchTarget> targets;
        return targets;
    }
    void SetUp() override {
        DesktopRun::SetUp();
        if (!audit().empty()) return;
        desktop::Session session(options(), nullptr);
        audit() = desktop::auditTouchTargets(session);
    }
};

// Every target of every scene the tour reaches takes a child's finger.
TEST_F(TouchAudit, EveryTargetOfEverySceneIsLargeEnoughForAFinger) {
    std::set<std::string> scenes;
    for (const TouchTarget& t : audit()) {
        scenes.insert(t.scene);
        EXPECT_TRUE(t.passes()) << t.scene << " " << t.nodeClass << " tag " << t.tag << " " << t.frame << ": "
                                << t.box.size.width << " x " << t.box.size.height
                                << " points is too small for a finger";
    }
    // The tour reached the scenes with handlers, and each menu's items were asked for.
    for (const char* scene : {"VTMainScene", "MainSence", "SCSeesaw", "SCStore", "SKFollowRead", "UnitSence",
                              "SKPractice", "SCTest"})
        EXPECT_TRUE(scenes.count(scene)) << scene;
}

// Measured by hand from the park map's layout (each ride's centre) and its sheet's frame sizes, on
// the map as it opens (panned to x 0, lowered 33 points; the back button rides on it), and the back
// button's picture.
struct HandBox {
    int tag;
    const char* frame;
    float x, y, width, height;  // lower-left corner and size, design points
};
constexpr HandBox kParkMap[] = {
    {1, "s82slide.png", 200 - 90, 420 - 85 - 33, 180, 170},
    {2, "s82swing.png", 1051 - 140, 162 - 87.5f - 33, 280, 175},
    {3, "s82trampoline.png", 896 - 75, 373 - 90 - 33, 150, 180},
    {4, "s82roller.png", 460 - 210, 650 - 105 - 33, 420, 210},
    {6, "s82balloonstand.png", 1405 - 75, 580 - 100 - 33, 150, 200},
    {7, "s82wheel.png", 1160 - 145, 605 - 160 - 33, 290, 320},
    {8, "s82bumper.png", 1270 - 150, 345 - 75 - 33, 300, 150},
    {9, "s82store.png", 330 - 115, 165 - 100 - 33, 230, 200},
    {10, "s82carousel.png", 818 - 135, 640 - 125 - 33, 270, 250},
    {-1, "public/UnitBtnBegin.png", 64 - 45.5f, 719 - 45.5f - 33, 91, 91},  // held at (64, 719) on the map
};

TEST_F(TouchAudit, TheParkMapsRowsAreItsRidesAndBackButtonAsMeasuredByHand) {
    std::vector<const TouchTarget*> rows;
    for (const TouchTarget& t : audit())
        if (t.scene == "MainSence") rows.push_back(&t);
    // The nine rides above, the seesaw, the back button: nothing else on the map takes a touch.
    EXPECT_EQ(rows.size(), std::size(kParkMap) + 1);
    for (const HandBox& hand : kParkMap) {
        SCOPED_TRACE(hand.frame);
        const TouchTarget* row = nullptr;
        for (const TouchTarget* r : rows)
            if (r->tag == hand.tag && r->frame == hand.frame) row = r;
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->box.minX(), hand.x, 0.01);
        EXPECT_NEAR(row->box.minY(), hand.y, 0.01);
        EXPECT_NEAR(row->box.size.width, hand.width, 0.01);
        EXPECT_NEAR(row->box.size.height, hand.height, 0.01);
        EXPECT_TRUE(row->passes());
    }
    // The seesaw (250 x 60) rocks up to 9 degrees either way: its box is between level and tilted.
    for (const TouchTarget* r : rows) {
        if (r->tag != 110) continue;
        EXPECT_EQ(r->frame, "s82seesaw.png");
        EXPECT_GE(r->box.size.width, 250 - 0.01);
        EXPECT_LE(r->box.size.width, 250 * 0.98769f + 60 * 0.15643f + 0.01);
        EXPECT_GE(r->box.size.height, 60 - 0.01);
        EXPECT_LE(r->box.size.height, 250 * 0.15643f + 60 * 0.98769f + 0.01);
    }
}

// 48 dp on the tablet is about 64.7 points across the canvas and 62.1 up it (its 800 pixels show
// the canvas's 768).
TEST(TouchAuditTable, JudgesEachAxisAgainstAFingerAndCountsTheFailures) {
    engine::Director::shared().setDesignResolution({1280, 768});
    struct Case {
        float width, height;
        bool passes;
    };
    constexpr Case kCases[] = {
        {64.6f, 100, false}, {64.8f, 62.2f, true}, {64.8f, 62.0f, false}, {91, 91, true}};
    std::vector<TouchTarget> targets;
    for (const Case& c : kCases) {
        TouchTarget t{"MainSence", "Sprite", 7, "s82wheel.png", engine::Rect(10, 20, c.width, c.height)};
        EXPECT_EQ(t.passes(), c.passes) << c.width << " x " << c.height;
        targets.push_back(t);
    }
    std::ostringstream table;
    EXPECT_EQ(desktop::printTouchAudit(targets, table), 2) << "what --audit-touch's exit code follows";
    const std::string text = table.str();
    EXPECT_NE(text.find("Sprite tag 7 s82wheel.png"), std::string::npos) << text;
    EXPECT_NE(text.find("91 x 91"), std::string::npos);
    EXPECT_NE(text.find("67.5 x 70.3"), std::string::npos) << "the size in dp";
    EXPECT_NE(text.find("2 of 4 touch targets are smaller than 48 dp"), std::string::npos) << text;
    std::size_t fails = 0;
    for (std::size_t at = text.find("FAIL"); at != std::string::npos; at = text.find("FAIL", at + 1)) ++fails;
    EXPECT_EQ(fails, 2u);
}

}  // namespace
