#pragma once

#include <memory>

#include "engine/base/ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on nodes. A node on the stage with actions is held alive, and stays alive for the
// whole of its actions' step even when a step removes it from the tree. A node off the stage is not
// held: its actions wait for it to enter, and go with it when its last owner lets go. Targets are
// stepped in the order they got their first action. An action run during an update takes its first
// step in the next one; running an action that is already running (on this node or another) ends
// that run first.
class ActionManager {
public:
    static ActionManager& shared();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    int numberOfRunningActions(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // The node is being destroyed (it was off the stage): its actions are dropped.
    void forgetTarget(Node* target);

    void update(float dt);
    // Forgets every action (tests start from a clean manager).
    void reset();

private:
    ActionManager();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
