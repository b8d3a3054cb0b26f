/*
 * Deletes objects when their last reference goes, and lets autorelease postpone one release until
 * the pool is drained.
 */
#include "engine/base/ref.h"

#include <cstddef>
#include <vector>

namespace engine {

void Ref::release() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

struct ReleasePool::Impl {
    std::vector<Ref*> objects;
};

ReleasePool::ReleasePool() : impl_(new Impl) {}

ReleasePool& ReleasePool::shared() {
    static ReleasePool* pool = new ReleasePool;
    return *pool;
}

void ReleasePool::add(Ref* object) {
    // The count is not raised: the pool takes over a reference the caller already had.
    impl_->objects.push_back(object);
}

void ReleasePool::drain() {
    std::vector<Ref*> batch;
    // Destructors may autorelease more objects; those land in the emptied list and wait for the
    // next drain.
    batch.swap(impl_->objects);
    for (Ref* object : batch) object->release();
}

void ReleasePool::drainSince(std::size_t mark) {
    auto& objects = impl_->objects;
    // Repeats until objects added by destructors are released too; entries below the mark stay.
    while (objects.size() > mark) {
        std::vector<Ref*> batch(objects.begin() + static_cast<std::ptrdiff_t>(mark), objects.end());
        objects.resize(mark);
        for (Ref* object : batch) object->release();
    }
}

std::size_t ReleasePool::size() const {
    return impl_->objects.size();
}

}  // namespace engine
