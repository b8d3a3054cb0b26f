#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace engine {

// Intrusive reference counting. An object starts with one reference owned by whoever made it;
// `autorelease` hands that reference to the end-of-frame release pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release();
    // Gives the caller's reference to the release pool, drained after the current frame.
    Ref* autorelease();
    int referenceCount() const { return refs_.load(std::memory_order_relaxed); }

protected:
    Ref() = default;

private:
    std::atomic<int> refs_{1};
};

// Makes a T, hands it to the release pool and returns it: it lives to the end of the frame
// unless something retains it or adds it to a parent.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// An owning handle: retains what it points to and releases it when it lets go.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* old = std::exchange(p_, nullptr)) old->release();
    }
    // Takes over a reference the caller already owns (no extra retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.p_ != b.p_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a.p_ != b; }

private:
    T* p_ = nullptr;
};

// The end-of-frame release pool of the drawing thread.
class ReleasePool {
public:
    static ReleasePool& shared();
    void add(Ref* object);
    // Releases every object added so far; objects added while draining wait for the next drain.
    void drain();
    std::size_t size() const;
    // Releases at once the objects added since the pool held `mark` objects (a size() taken earlier),
    // and those their release adds in turn; the earlier ones wait for the drain.
    void drainSince(std::size_t mark);

private:
    struct Impl;
    ReleasePool();
    Impl* impl_;
};

}  // namespace engine
