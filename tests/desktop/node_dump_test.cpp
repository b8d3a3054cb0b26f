/*
 * Checks the JSON written for a scene's node tree, in two ways. The DesktopRun tests play a script
 * whose dump commands write files into the scratch folder, then read and parse those files once
 * the run has ended. The NodeDump tests build a small tree by hand and parse the string that
 * dumpNodeTree returns, so they need no session. Both look into the parsed tree through the same
 * helpers, one for the fields a node must have and one to search for a node.
 */
#include "platform/desktop/node_dump.h"

#include <gtest/gtest.h>

#include <functional>

#include "desktop_run.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace {

using desktoptest::DesktopRun;

// isObject comes first because JsonCpp refuses a string key on a value such as a number or an
// array. A missing member reads as null, which is not numeric, so it fails here too.
void expectPoint(const Json::Value& v, const char* a, const char* b) {
    EXPECT_TRUE(v.isObject() && v[a].isNumeric() && v[b].isNumeric()) << v.toStyledString();
}

// Every node has every field, of the right type, and children.
void expectShape(const Json::Value& node) {
    // A failed ASSERT leaves only this call: the parent's loop goes on to the next child, and the
    // test itself carries on.
    ASSERT_TRUE(node.isObject());
    EXPECT_TRUE(node["class"].isString());
    EXPECT_TRUE(node["tag"].isInt());
    EXPECT_TRUE(node["z"].isInt());
    expectPoint(node["position"], "x", "y");
    expectPoint(node["anchor"], "x", "y");
    EXPECT_TRUE(node["scaleX"].isNumeric() && node["scaleY"].isNumeric() && node["rotation"].isNumeric());
    EXPECT_TRUE(node["visible"].isBool());
    EXPECT_TRUE(node["opacity"].isInt());
    expectPoint(node["size"], "width", "height");
    expectPoint(node["bounds"], "x", "y");
    expectPoint(node["bounds"], "width", "height");
    ASSERT_TRUE(node["children"].isArray());
    for (const Json::Value& child : node["children"]) expectShape(child);
}

// Searches depth first, a node before its children, and returns the first match or null. The
// pointer leads into the tree passed in, so that tree must outlive it.
const Json::Value* find(const Json::Value& node, const std::function<bool(const Json::Value&)>& match) {
    if (match(node)) return &node;
    for (const Json::Value& child : node["children"])
        if (const Json::Value* found = find(child, match)) return found;
    return nullptr;
}

// The banner's panel takes its picture with setTexture; the dump names that file.
TEST_F(DesktopRun, ADumpNamesTheFileOfATextureSetOnASprite) {
    Result run = play("wait 1.5\nopen-scene 13\nwait 2\nexpect-scene UnitSence\ndump unit.json\n");
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    Json::Value unit = desktoptest::parseJson(voicetest::readFile(scratch.file("unit.json")));
    const Json::Value* banner =
        find(unit, [](const Json::Value& n) { return n["class"] == "VTCommendSprite"; });
    ASSERT_NE(banner, nullptr) << "the built-in banner shows";
    EXPECT_EQ((*banner)["source"], "plugs/ads/images/Ad_bg.png");
}

TEST_F(DesktopRun, ADumpIsTheRunningScenesTreeAsJson) {
    // The tap lands on the centre of the button checked below, and three frames later the loading
    // scene is dumped. Its path has a folder that this test does not create.
    Result run = play("wait 1.6\ndump home.json\ntap 626 336\nframes 3\ndump later/loading.json\n");
    ASSERT_EQ(run.exitCode, desktop::kExitOk);

    Json::Value home = desktoptest::parseJson(voicetest::readFile(scratch.file("home.json")));
    expectShape(home);
    EXPECT_EQ(home["class"], "Scene");
    EXPECT_EQ(home["children"][0]["class"], "VTMainScene");
    const Json::Value* button =
        find(home, [](const Json::Value& n) { return n["tag"] == 103 && n["class"] == "Sprite"; });
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["source"], "home/home_niou.png");
    EXPECT_EQ((*button)["z"], 9);
    const Json::Value& box = (*button)["bounds"];
    EXPECT_NEAR(box["x"].asDouble() + box["width"].asDouble() / 2, 626, 0.01)
        << "world points, about its centre";
    EXPECT_NEAR(box["y"].asDouble() + box["height"].asDouble() / 2, 336, 0.01);
    // Rounding to 3 decimals shifts the scale by at most 0.0005, so a sprite 800 wide may differ
    // by 0.4.
    EXPECT_NEAR(box["width"].asDouble(),
                (*button)["size"]["width"].asDouble() * (*button)["scaleX"].asDouble(), 0.5)
        << "the scale is written with 3 decimals";
    EXPECT_FALSE(home["children"][0].isMember("source")) << "only sprites name a picture";

    Json::Value loading = desktoptest::parseJson(voicetest::readFile(scratch.file("later/loading.json")));
    expectShape(loading);
    const Json::Value* label = find(loading, [](const Json::Value& n) { return n["class"] == "Label"; });
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE((*label)["text"].isString());
    // Position 1 means exactly one character stands before "oading", as in "Loading", whatever
    // that character is.
    EXPECT_EQ((*label)["text"].asString().rfind("oading"), 1u) << (*label)["text"].asString();
}

TEST(NodeDump, HiddenNodesRotationAndTextAreKept) {
    engine::RefPtr<engine::Node> root = engine::make<engine::Node>();
    // The quotes and the line break must be escaped in the JSON, or the parsed text would differ.
    engine::Label* label = engine::Label::create("say \"cheese\"\n", "Helvetica", 20);
    label->setVisible(false);
    label->setRotation(90);
    label->setOpacity(128);
    label->setTag(5);
    root->addChild(label, -3);
    Json::Value tree = desktoptest::parseJson(desktop::dumpNodeTree(root.get()));
    expectShape(tree);
    const Json::Value& dumped = tree["children"][0];
    EXPECT_EQ(dumped["text"], "say \"cheese\"\n");
    EXPECT_EQ(dumped["visible"], false);
    EXPECT_EQ(dumped["rotation"], 90);
    EXPECT_EQ(dumped["opacity"], 128);
    EXPECT_EQ(dumped["z"], -3);
    EXPECT_EQ(dumped["tag"], 5);
    EXPECT_EQ(desktop::dumpNodeTree(nullptr), "null\n");
}

TEST(NodeDump, SpritesSayHowTheyAreMirrored) {
    struct Case {
        bool flipX, flipY;
    };
    engine::RefPtr<engine::Node> root = engine::make<engine::Node>();
    // The two mixed cases would show the axes swapped; the equal ones could not.
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        engine::Sprite* sprite = engine::make<engine::Sprite>();
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        root->addChild(sprite);
    }
    Json::Value tree = desktoptest::parseJson(desktop::dumpNodeTree(root.get()));
    // The loop below pairs children with cases by index, so the count must match first. The
    // sprites share one z order and are expected in the order they were added.
    ASSERT_EQ(tree["children"].size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // JsonCpp overloads the index for int and unsigned, so a bare size_t would be ambiguous.
        EXPECT_EQ(tree["children"][int(i)]["flipX"], cases[i].flipX);
        EXPECT_EQ(tree["children"][int(i)]["flipY"], cases[i].flipY);
    }
    EXPECT_FALSE(tree.isMember("flipX")) << "only sprites are mirrored";
}

}  // namespace
