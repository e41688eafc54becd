#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); sweep(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (Entry* e : entries_)
        if (e->target == target) return e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry;
        entry->target = target;
        entry->paused = paused;
        target->retain();
        entries_.push_back(entry);
    }
    action->retain();
    action->setAddedFrame(frame_);
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Leaves a hole while updating so the loop's indices stay valid; sweep() closes it
void ActionManager::detach(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    holes_ = true;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] == action) {
                detach(*e, i);
                if (!updating_) sweep();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            detach(*e, i);
            break;
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    for (Entry* e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; });
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::update(double dt) {
    ++frame_;
    updating_ = true;
    // Entries and actions added meanwhile are appended; indices stay valid
    for (size_t ei = 0; ei < entries_.size(); ++ei) {
        Entry* entry = entries_[ei];
        if (entry->paused || !entry->target) continue;
        // An action may remove its own node; keep it alive until its actions are done
        RefPtr<Node> keepTarget(entry->target);
        for (size_t ai = 0; ai < entry->actions.size(); ++ai) {
            Action* action = entry->actions[ai];
            if (!action || action->getAddedFrame() == frame_) continue;
            RefPtr<Action> keepAction(action);
            action->advance(dt);
            if (entry->paused) break;
            if (entry->actions[ai] == action && action->isDone()) detach(*entry, ai);
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    // Most frames remove nothing
    if (!holes_) return;
    holes_ = false;
    for (Entry* e : entries_) std::erase(e->actions, nullptr);
    std::vector<Entry*> empty;
    std::erase_if(entries_, [&](Entry* e) {
        if (!e->actions.empty()) return false;
        empty.push_back(e);
        return true;
    });
    // Releasing a target may delete it, and its destructor may call back into this manager
    for (Entry* e : empty) {
        Node* target = e->target;
        delete e;
        target->release();
    }
}

}  // namespace engine
