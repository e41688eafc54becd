/*
 * Steps the actions of each unpaused node once per update() and drops those that are done. Each
 * target has one Entry, made by addAction() and removed by sweep() once its last action is gone.
 * Removal takes two stages: detach() empties the slot and stops the action, then sweep() closes
 * the holes, at once outside update() or at its end. This lets actions add or remove actions,
 * themselves included, while the loop runs.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>
#include <iterator>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    sweep();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& e : entries_)
        if (e->target.get() == target) return e.get();
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        // The argument counts only for a new entry; a target that already has one keeps its own
        // pause state.
        entry->paused = paused;
    }
    // An action added during frame 7 carries 7, so the loop skips it until frame 8. One added
    // between the two updates also carries 7 and is stepped in frame 8.
    action->setAddedFrame(frame_);
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Leaves a hole while updating so the loop's indices stay valid; sweep() closes it
void ActionManager::detach(Entry& entry, size_t index) {
    // The slot is emptied before stop() runs, so code called from there no longer finds the
    // action, while this local reference keeps it alive until the end.
    RefPtr<Action> action = std::move(entry.actions[index]);
    if (!action) return;
    holes_ = true;
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (const auto& e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i].get() == action) {
                detach(*e, i);
                if (!updating_) sweep();
                // The sweep may have freed this entry and shifted the slots, so the loops must not
                // go on.
                return;
            }
}

// Removes only the first action with this tag, in the order they were added; others with the same
// tag keep running.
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
    for (const auto& e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = find(target))
        for (const RefPtr<Action>& a : e->actions)
            if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

// Counts filled slots instead of taking the vector's size, since removed actions leave holes there
// during update().
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return std::count_if(e->actions.begin(), e->actions.end(),
                         [](const RefPtr<Action>& a) { return bool(a); });
}

// Does nothing for a target without an entry, and the pause is not remembered for actions added
// later.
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
        // This pointer stays valid when entries_ grows, because the vector holds unique_ptrs and
        // removals put off the sweep while updating_ is set.
        Entry* entry = entries_[ei].get();
        if (entry->paused || !entry->target) continue;
        // An action may remove its own node; keep it alive until its actions are done
        RefPtr<Node> keepTarget(entry->target);
        for (size_t ai = 0; ai < entry->actions.size(); ++ai) {
            // Held by a copy: advance() may add actions, which can reallocate the vector, or
            // remove this very action from its slot.
            RefPtr<Action> action = entry->actions[ai];
            if (!action || action->getAddedFrame() == frame_) continue;
            action->advance(dt);
            // An action that pauses its own node also holds back the node's remaining actions in
            // this frame.
            if (entry->paused) break;
            // The slot is compared again because advance() may have removed the action, which
            // leaves a hole that needs no second detach.
            if (entry->actions[ai] == action && action->isDone()) detach(*entry, ai);
        }
    }
    // Cleared before the sweep, so removals made by a destructor the sweep sets off close their
    // own holes.
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    // Most frames remove nothing
    if (!holes_) return;
    holes_ = false;
    for (const auto& e : entries_) std::erase(e->actions, RefPtr<Action>());
    // A stable partition keeps the remaining targets in the order they are stepped.
    auto firstEmpty = std::stable_partition(entries_.begin(), entries_.end(),
                                            [](const auto& e) { return !e->actions.empty(); });
    std::vector<std::unique_ptr<Entry>> empty(std::make_move_iterator(firstEmpty),
                                              std::make_move_iterator(entries_.end()));
    entries_.erase(firstEmpty, entries_.end());
    // Releasing a target may delete it, and its destructor may call back into this manager, so
    // the entries go only once the list is whole again
    empty.clear();
}

}  // namespace engine
