#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count shared by nodes, actions and listeners
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the current pool, released when the pool drains
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    uint32_t refCount_ = 1;
};

// Releases what was autoreleased since the last drain; the director drains it once a frame
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// The one way objects of the pool are built: new, the given init (a failed init deletes the object
// and gives null), then the pool holds the one reference. Classes with a private constructor
// befriend it
class RefFactory {
public:
    template <typename T, typename Init, typename... Args>
    static T* create(Init init, Args&&... args) {
        T* object = new T();
        if (!std::invoke(init, *object, std::forward<Args>(args)...)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

// Builds a T through the named init, e.g. createWith<Sprite>(&Sprite::initWithFile, file)
template <typename T, typename Init, typename... Args>
T* createWith(Init init, Args&&... args) {
    return RefFactory::create<T>(init, std::forward<Args>(args)...);
}

// Builds a T through its init()
template <typename T>
T* create() {
    return RefFactory::create<T>(&T::init);
}

// Retains on copy, releases on destruction: for engine code that keeps strong references
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
