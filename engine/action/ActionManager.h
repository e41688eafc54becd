#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs every node's actions, with pause per target. Owns the running actions and keeps their
// targets alive while they run
class ActionManager {
public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(double dt);

private:
    // Holds its target and its actions; a removed action leaves an empty slot until the sweep
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void detach(Entry& entry, size_t index);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t frame_ = 0;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace engine
