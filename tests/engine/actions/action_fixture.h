#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/core/scheduler.h"
#include "engine/scene/node.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60;

// A running stage node, clean singletons, and frames stepped as the director steps them: the
// scheduler (which runs the actions), then the end-of-frame release pool.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        logListener_ = addLogListener([this](const std::string& line) { logLines.push_back(line); });
        resetSingletons();
        stage = make<Node>();
        stage->onEnter();
    }

    void TearDown() override {
        stage->removeAllChildren();
        stage->cleanup();
        stage = nullptr;
        resetSingletons();
        removeLogListener(logListener_);
        setLogToStderr(true);
    }

    static void resetSingletons() {
        ActionManager::shared().reset();
        Scheduler::shared().reset();
        ReleasePool::shared().drain();
    }

    // A node on the running stage, at (100, 50).
    Node* addNode() {
        Node* node = make<Node>();
        node->setPosition(100, 50);
        stage->addChild(node);
        return node;
    }

    // Steps `count` frames of `dt` seconds; returns the number of the last frame stepped.
    int frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            Scheduler::shared().update(dt);
            ReleasePool::shared().drain();
        }
        return frame;
    }

    static void expectAt(const Node* node, Point expected) {
        EXPECT_NEAR(node->position().x, expected.x, 1e-3f);
        EXPECT_NEAR(node->position().y, expected.y, 1e-3f);
    }

    RefPtr<Node> stage;
    int frame = 0;  // frames stepped so far; the first update after runAction is frame 1
    std::vector<std::string> logLines;

private:
    int logListener_ = 0;
};

}  // namespace engine::testing
