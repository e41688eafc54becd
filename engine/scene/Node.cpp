/*
 * Carries the scene tree: child ownership and order, transforms, enter and exit hooks, and drawing
 * order. A parent holds a reference to each child, while the child's parent_ is a plain pointer
 * cleared on detach. Changes to geometry or child order only set a dirty flag, and the next reader
 * rebuilds the matrix or sorts the list. Timers, actions and listeners live in the Director's
 * managers, keyed by node; onExit pauses them and onEnter resumes them. Drawing passes matrix and
 * colour down the tree in visit and fills the queue back to front.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {

// Shared by all nodes and only counted up, so of two siblings the later arrival has the larger
// number.
uint64_t nextOrderOfArrival = 1;

// A member function's identity as a timer key
std::string selectorKey(SEL_SCHEDULE selector) {
    char bytes[sizeof(selector)];
    std::memcpy(bytes, &selector, sizeof(selector));
    std::string key = "sel:";
    static const char* hex = "0123456789abcdef";
    for (char b : bytes) {
        // Two hex digits per byte, so 0x3f becomes "3f"; the prefix sets these keys apart from
        // plain names a caller picks.
        key += hex[(static_cast<unsigned char>(b) >> 4) & 0xf];
        key += hex[static_cast<unsigned char>(b) & 0xf];
    }
    return key;
}

}  // namespace

Node* Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // The timer callbacks made here capture this, so none may outlive the node.
    director->getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child someone else still holds lives on, and must not point to a destroyed parent.
        child->parent_ = nullptr;
        child->release();
    }
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

void Node::markTransformDirty() {
    transformDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {anchorPoint_.x * size.width, anchorPoint_.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    // Both fields hold the z angle; the matrix reads it from rotation_ and takes only x and y from
    // rotation3D_.
    rotation3D_.z = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    rotation3D_ = degrees;
    rotation_ = degrees.z;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

uint8_t Node::getDisplayedOpacity() const {
    // Integer division rounds down: 128 under a parent shown at 128 gives 16384 / 255 = 64. The
    // recursion stops at the first parent that does not cascade.
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // A new arrival number moves the node in front of its siblings with the same order, even when
    // z is unchanged.
    orderOfArrival_ = nextOrderOfArrival++;
    if (parent_) parent_->childrenDirty_ = true;
}

// Tree

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // A node has one parent; adding it twice or to itself is a caller's mistake we refuse
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // A parent on stage sends the child on stage at once; otherwise the parent's own onEnter does
    // it later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// A running child gets both exit hooks while it still has its parent, and cleanup comes after
// them. With cleanup false its timers and actions stay, paused by onExit, and go on when the node
// enters again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the list
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) {
        Node* child = children_.back();
        detachChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Draw order is by local z, then by arrival. Children (z, arrival) of (0, 5), (-1, 9), (0, 3)
// become (-1, 9), (0, 3), (0, 5).
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Looks at direct children only and returns the first match in the list's present order, which a
// pending sort may still change.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Transforms

const Mat4& Node::getNodeToParentMatrix() const {
    if (!transformDirty_) return transform_;
    Vec2 ap = getAnchorPointInPoints();
    // With the anchor ignored, the position places the content's bottom-left corner. For an
    // unscaled, unrotated node of 100 x 50 with anchor (0.5, 0.5) and position (200, 100), that
    // corner lands on (200, 100) instead of (150, 75).
    Vec2 translate = ignoreAnchorPointForPosition_ ? position_ + ap : position_;

    // Clockwise rotation, then skew and scale, about the anchor point
    float r = -degreesToRadians(rotation_);
    float c = std::cos(r), s = std::sin(r);
    float tanX = std::tan(degreesToRadians(skewX_)), tanY = std::tan(degreesToRadians(skewY_));
    // Scale, then skew: x' = sx x + tanX sy y, y' = tanY sx x + sy y
    float ka = scaleX_, kb = tanY * scaleX_, kc = tanX * scaleY_, kd = scaleY_;
    // At 90 degrees with no scale or skew, c = 0 and s = -1, so (1, 0) goes to (0, -1): clockwise
    // with y up.
    AffineTransform local{c * ka - s * kb, s * ka + c * kb, c * kc - s * kd, s * kc + c * kd, 0, 0};
    // Chosen so that the anchor point maps to (0, 0), which makes it the fixed point of rotation,
    // skew and scale and the spot that translate then moves into place.
    local.tx = -(local.a * ap.x + local.c * ap.y);
    local.ty = -(local.b * ap.x + local.d * ap.y);

    Mat4 m = Mat4::fromAffine(local);
    if (rotation3D_.x != 0 || rotation3D_.y != 0)
        m = Mat4::rotationY(degreesToRadians(rotation3D_.y)) *
            Mat4::rotationX(degreesToRadians(rotation3D_.x)) * m;
    transform_ = Mat4::translation(translate.x, translate.y, 0) * m;
    // Cleared only now, since reading the size above can mark the transform dirty again, as a
    // Label does when it makes its picture.
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToParentTransform() const {
    return getNodeToParentMatrix().toAffine();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Mat4 Node::getNodeToWorldMatrix() const {
    Mat4 m = getNodeToParentMatrix();
    // Each ancestor goes on the left, so a point passes through the nearest transform first.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentMatrix() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// The box is in the parent's space, so a point must be converted with the parent before it is
// tested, as Menu does. The size is read through the getter, which a subclass may override to
// measure first.
Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    Rect content(0, 0, size.width, size.height);
    return getNodeToParentTransform().applyToRect(content);
}

// Life on stage

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their hooks enters in insertChild;
    // the copied list does not hold it, so it does not enter twice.
    running_ = true;
    // Copy: an enter hook may add or remove children
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        // A child removed by an earlier hook has another parent or none and is skipped.
        if (child->parent_ == this) child->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // From here on a child added by a hook stays off stage, as insertChild sees a parent that is
    // not running.
    running_ = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        child->cleanup();
    }
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// Actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Off stage the action is added paused and starts with the resume in onEnter.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Timers

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    // The selector becomes a lambda under a key made from its bytes, so unschedule and isScheduled
    // find the timer again from the same selector.
    schedule([this, selector](float dt) { (this->*selector)(dt); }, interval, repeat, delay,
             selectorKey(selector));
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    unschedule(selectorKey(selector));
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return isScheduled(selectorKey(selector));
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

// Drawing

void Node::visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor) {
    // A hidden node hides its whole subtree.
    if (!visible_) return;
    Mat4 world = parentMatrix * getNodeToParentMatrix();
    // Works in floats from 0 to 1: opacity 128 under an inherited alpha of 0.5 gives 0.5 * 128 /
    // 255, about 0.25.
    Color4F displayed{parentColor.r * color_.r / 255.0f, parentColor.g * color_.g / 255.0f,
                      parentColor.b * color_.b / 255.0f, parentColor.a * opacity_ / 255.0f};
    // What the children inherit depends on whether this node cascades
    Color4F inherited{cascadeColor_ ? displayed.r : 1.0f, cascadeColor_ ? displayed.g : 1.0f,
                      cascadeColor_ ? displayed.b : 1.0f, cascadeOpacity_ ? displayed.a : 1.0f};
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    // Children with negative z join the queue before the node and the rest after it, so a child at
    // z 0 already follows its parent.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->visit(queue, world, inherited);
    queue.add({this, world, displayed, globalZOrder_});
    for (; i < children.size(); ++i) children[i]->visit(queue, world, inherited);
}

// The same walk as visit but without the visibility test, so hidden nodes are listed too; global z
// plays no part here.
void Node::collectSceneOrder(std::vector<Node*>& out) {
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->collectSceneOrder(out);
    out.push_back(this);
    for (; i < children.size(); ++i) children[i]->collectSceneOrder(out);
}

}  // namespace engine
