/*
 * Routes touches to the delegates that claim them, and the back key to keypad delegates. A new
 * touch is offered in priority order, and each handler remembers the ids its delegate claimed;
 * later phases pass through deliver(), which calls only those handlers. While dispatchDepth is
 * above zero, added and removed touch delegates wait in two queues that the outermost dispatch
 * applies as it ends. The keypad part has no queues: its list changes at once, and a key sent to
 * everyone goes through a copy of it.
 */
#include "engine/core/touch_dispatcher.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/scene/touch_box_probe.h"

namespace engine {

namespace {

struct Handler {
    TouchDelegate* delegate;
    // Holds the object behind the raw delegate pointer for as long as the handler exists.
    RefPtr<Ref> owner;
    int priority;
    bool swallows;
    std::set<int> claimed;  // ids of the touches this delegate claimed
};

}  // namespace

struct TouchDispatcher::Impl {
    std::vector<std::shared_ptr<Handler>> handlers;
    // Fingers now down, by id, including those no delegate claimed.
    std::map<int, RefPtr<Touch>> touches;
    // A depth rather than a flag, because a delegate may start another dispatch, for instance by
    // calling cancelAllTouches(). The depth then goes 1, 2, 1, 0, and the queues are applied only
    // at 0.
    int dispatchDepth = 0;
    std::vector<std::shared_ptr<Handler>> toAdd;
    std::vector<TouchDelegate*> toRemove;
    bool enabled = true;

    std::shared_ptr<Handler> find(TouchDelegate* d) const {
        for (auto& h : handlers)
            if (h->delegate == d) return h;
        return nullptr;
    }
    bool removalPending(TouchDelegate* d) const {
        return std::find(toRemove.begin(), toRemove.end(), d) != toRemove.end();
    }
    // upper_bound puts a handler after those of equal priority, which keeps registration order:
    // with priorities 0, 0, 1 in place, a new 0 goes in third.
    void insert(std::shared_ptr<Handler> h) {
        auto it = std::upper_bound(handlers.begin(), handlers.end(), h->priority,
                                   [](int p, const std::shared_ptr<Handler>& o) { return p < o->priority; });
        handlers.insert(it, std::move(h));
    }
    void erase(TouchDelegate* d) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [d](const std::shared_ptr<Handler>& h) { return h->delegate == d; }),
                       handlers.end());
    }
    void applyPending() {
        // Each queue is moved out before it is worked through, because erasing a handler may
        // release the last reference to its object, whose destructor may call back into the
        // dispatcher.
        auto removals = std::move(toRemove);
        toRemove.clear();
        for (TouchDelegate* d : removals) erase(d);
        auto additions = std::move(toAdd);
        toAdd.clear();
        for (auto& h : additions)
            if (!find(h->delegate)) insert(h);
    }
    // Handlers that may still receive touches during this dispatch, in order.
    std::vector<std::shared_ptr<Handler>> live() const {
        std::vector<std::shared_ptr<Handler>> out;
        for (auto& h : handlers)
            if (!removalPending(h->delegate)) out.push_back(h);
        return out;
    }
};

TouchDispatcher::TouchDispatcher() : impl_(new Impl) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    auto& d = *impl_;
    if (d.dispatchDepth > 0) {
        auto pending = std::find(d.toRemove.begin(), d.toRemove.end(), delegate);
        if (pending != d.toRemove.end()) {
            d.toRemove.erase(pending);  // removed and added again in one dispatch: stays as it was
            return;
        }
        // A delegate already registered or queued keeps its first priority and swallow setting;
        // the new values are ignored.
        if (d.find(delegate)) return;
        for (auto& h : d.toAdd)
            if (h->delegate == delegate) return;
        d.toAdd.push_back(
            std::make_shared<Handler>(Handler{delegate, delegate->delegateObject(), priority, swallows, {}}));
        return;
    }
    if (d.find(delegate)) return;
    d.insert(
        std::make_shared<Handler>(Handler{delegate, delegate->delegateObject(), priority, swallows, {}}));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto& d = *impl_;
    if (d.dispatchDepth > 0) {
        auto pendingAdd =
            std::find_if(d.toAdd.begin(), d.toAdd.end(),
                         [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
        // An addition still in the queue is just withdrawn. With the matching case in
        // addTargetedDelegate(), this keeps a delegate from being in both queues at once.
        if (pendingAdd != d.toAdd.end()) {
            d.toAdd.erase(pendingAdd);
            return;
        }
        if (d.find(delegate) && !d.removalPending(delegate)) d.toRemove.push_back(delegate);
        return;
    }
    d.erase(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    auto& d = *impl_;
    if (d.dispatchDepth > 0) {
        // The handlers stay in the list until the dispatch ends, since only marking them is
        // allowed now. Additions queued so far are dropped, but ones made later in the same
        // dispatch still take effect.
        d.toAdd.clear();
        for (auto& h : d.handlers)
            if (!d.removalPending(h->delegate)) d.toRemove.push_back(h->delegate);
        return;
    }
    d.handlers.clear();
    // Fingers still down are forgotten, so deliver() finds no touch for their later moves and ends
    // and ignores them.
    d.touches.clear();
}

// During a dispatch this answers for the state after it: a delegate waiting to be removed counts
// as gone, one waiting to be added as registered.
bool TouchDispatcher::isRegistered(TouchDelegate* delegate) const {
    auto& d = *impl_;
    if (d.removalPending(delegate)) return false;
    if (d.find(delegate)) return true;
    return std::any_of(d.toAdd.begin(), d.toAdd.end(),
                       [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
}

void TouchDispatcher::cancelAllTouches() {
    // A copy, since deliver() erases each finished touch from the map. Each is cancelled at its
    // last known location. While dispatch is off the touches are still forgotten, but no delegate
    // is told.
    std::vector<RefPtr<Touch>> down;
    for (auto& [id, touch] : impl_->touches) down.push_back(touch);
    for (auto& touch : down) deliver(touch->id(), touch->location(), Phase::Cancelled);
}

void TouchDispatcher::setDispatchEnabled(bool enabled) {
    impl_->enabled = enabled;
}
bool TouchDispatcher::isDispatchEnabled() const {
    return impl_->enabled;
}

void TouchDispatcher::touchBegan(int id, Point location) {
    auto& d = *impl_;
    if (!d.enabled) return;
    RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(id, location));
    d.touches[id] = touch;
    TouchBoxProbe::Dispatch probed;
    ++d.dispatchDepth;
    for (auto& h : d.live()) {
        // live() was taken before the loop, so a delegate removed by an earlier one in this same
        // pass has to be caught here.
        if (d.removalPending(h->delegate)) continue;
        RefPtr<Ref> keep = h->owner;
        if (h->delegate->touchBegan(touch.get())) {
            h->claimed.insert(id);
            // Swallowing counts only together with a claim. A claim without it lets the touch go
            // on, so several delegates can claim one finger.
            if (h->swallows) break;
        }
    }
    if (--d.dispatchDepth == 0) d.applyPending();
}

void TouchDispatcher::touchMoved(int id, Point location) {
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Point location) {
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Point location) {
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::deliver(int id, Point location, Phase phase) {
    auto& d = *impl_;
    auto it = d.touches.find(id);
    // Ids without a touch are ignored, such as a finger that went down while dispatch was off.
    if (it == d.touches.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    bool finished = phase != Phase::Moved;
    // Forgotten before the delegates are called, so a cancelAllTouches() from inside touchEnded()
    // does not finish this touch a second time. The RefPtr above keeps the touch alive for the
    // calls.
    if (finished) d.touches.erase(it);
    if (!d.enabled) {
        // While dispatch is off the end reaches no one, but the claim must still go, or a later
        // touch with the same id would look claimed by this delegate.
        if (finished)
            for (auto& h : d.handlers) h->claimed.erase(id);
        return;
    }
    TouchBoxProbe::Dispatch probed;
    ++d.dispatchDepth;
    for (auto& h : d.live()) {
        if (!h->claimed.count(id) || d.removalPending(h->delegate)) continue;
        // Released before the call, so the delegate no longer owns the id whatever it starts from
        // inside the callback.
        if (finished) h->claimed.erase(id);
        RefPtr<Ref> keep = h->owner;
        switch (phase) {
            case Phase::Moved:
                h->delegate->touchMoved(touch.get());
                break;
            case Phase::Ended:
                h->delegate->touchEnded(touch.get());
                break;
            case Phase::Cancelled:
                h->delegate->touchCancelled(touch.get());
                break;
        }
    }
    if (--d.dispatchDepth == 0) d.applyPending();
}

struct KeypadDispatcher::Impl {
    struct Entry {
        KeypadDelegate* delegate;
        RefPtr<Ref> owner;
        bool alone;
    };
    std::vector<Entry> delegates;
};

KeypadDispatcher::KeypadDispatcher() : impl_(new Impl) {}
KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate, bool takesKeyAlone) {
    // Adding a delegate again changes nothing, including whether it takes the key alone.
    if (!delegate || isRegistered(delegate)) return;
    impl_->delegates.push_back({delegate, delegate->delegateObject(), takesKeyAlone});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto& v = impl_->delegates;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [delegate](const Impl::Entry& e) { return e.delegate == delegate; }),
            v.end());
}

void KeypadDispatcher::removeAllDelegates() {
    impl_->delegates.clear();
}

bool KeypadDispatcher::isRegistered(KeypadDelegate* delegate) const {
    auto& v = impl_->delegates;
    return std::any_of(v.begin(), v.end(),
                       [delegate](const Impl::Entry& e) { return e.delegate == delegate; });
}

void KeypadDispatcher::dispatchBack() {
    auto& v = impl_->delegates;
    // Searches from the back for the latest one. With A alone, B, C alone and D registered in that
    // order, only C gets the key.
    auto alone = std::find_if(v.rbegin(), v.rend(), [](const Impl::Entry& e) { return e.alone; });
    if (alone != v.rend()) {
        // The copy holds the delegate's object through the call, in which it may well remove
        // itself, as a closing panel does.
        Impl::Entry only = *alone;
        only.delegate->keyBackClicked();
        return;
    }
    // Delegates added during the loop wait for the next key press, and those removed by an earlier
    // delegate are skipped by the check below.
    auto snapshot = v;
    for (auto& e : snapshot)
        if (isRegistered(e.delegate)) e.delegate->keyBackClicked();
}

}  // namespace engine
