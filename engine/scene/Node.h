#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawContext.h"

namespace engine {

class Action;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Touch;

// Member-function timers are keyed by the function's identity, so scheduling the same one
// twice updates the one timer
using SEL_SCHEDULE = void (Ref::*)(float);
// NOLINTNEXTLINE(bugprone-macro-parentheses): &(Class::method) would not name a member function
#define ENGINE_SCHEDULE_SELECTOR(selector) static_cast<::engine::SEL_SCHEDULE>(&selector)

// The base of everything on stage. Position is the anchor point in the parent's space;
// rotation is in degrees, clockwise; y goes up
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    [[nodiscard]] virtual bool init() { return true; }
    ~Node() override;

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes position their bottom-left corner, whatever their anchor
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    // Virtual so nodes that measure themselves lazily (labels) can bring it up to date
    virtual const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale; callers that care about non-uniform scale read both
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Turns about the x, y and z axes in degrees; y turns the node about its vertical axis
    void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return rotation3D_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Appearance. Opacity is stored exactly as given
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Children are drawn by local z, then by order of arrival; global z ranks above all of it
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // In draw order
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // Transforms, computed on demand so hit tests are right in frames that are not drawn
    const Mat4& getNodeToParentMatrix() const;
    // The affine part of the node-to-parent matrix
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Mat4 getNodeToWorldMatrix() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space
    virtual Rect getBoundingBox() const;

    // Life on stage
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers for good, recursively
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. Callbacks with the same key (or member function) on this node share one timer
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(SEL_SCHEDULE selector, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key) {
        schedule(callback, interval, kRepeatForever, 0, key);
    }
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // update(dt) every frame
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Pauses or resumes this node's timers, actions and listeners
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Drawing: visit walks the tree in draw order, collecting what to draw; draw emits triangles
    virtual void visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor);
    virtual void draw(DrawContext& /*context*/, const DrawItem& /*item*/) {}

    // In scene order (children by local z, then arrival), this node and everything below it
    void collectSceneOrder(std::vector<Node*>& out);
    // Arrival counter, for stable ordering
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    friend class RefFactory;
    Node();
    void markTransformDirty();
    void sortChildren() const;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec3 rotation3D_;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchorPointForPosition_ = false;

    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool visible_ = true;

    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    mutable Mat4 transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace engine
