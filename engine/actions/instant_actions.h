#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/actions/action.h"

namespace engine {

// Call-back steps: instant actions that call a function when they run. The member forms call
// `(target->*method)(...)`, so a virtual method dispatches to the target's own override. The step
// holds its target object, so the target stays alive as long as the step exists; an object that
// keeps a stored action calling back into itself should let go of it when it leaves the stage.

// A member call-back's target seen as the class that declares the method (a null target calls nothing).
template <class T, class C>
C* checkedTarget(T* target) {
    static_assert(std::is_base_of<Ref, T>::value, "a call-back target must be a Ref");
    static_assert(std::is_base_of<C, T>::value, "the method must belong to the target's class");
    return target;
}

// Calls a function with no argument.
class CallFunc : public InstantAction {
public:
    using Function = std::function<void()>;
    static CallFunc* create(Function function);
    template <class T, class C>
    static CallFunc* create(T* target, void (C::*method)()) {
        C* object = checkedTarget<T, C>(target);
        return make<CallFunc>(
            [object, method] {
                if (object) (object->*method)();
            },
            target);
    }

    CallFunc(Function function, Ref* holder);
    void update(float) override;

private:
    Function function_;
    RefPtr<Ref> holder_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public InstantAction {
public:
    using Function = std::function<void(Node*)>;
    static CallFuncN* create(Function function);
    template <class T, class C>
    static CallFuncN* create(T* target, void (C::*method)(Node*)) {
        C* object = checkedTarget<T, C>(target);
        return make<CallFuncN>(
            [object, method](Node* node) {
                if (object) (object->*method)(node);
            },
            target);
    }

    CallFuncN(Function function, Ref* holder);
    void update(float) override;

private:
    Function function_;
    RefPtr<Ref> holder_;
};

// Calls a function with the node that runs the action and a small integer chosen when the step was made.
class CallFuncND : public InstantAction {
public:
    using Function = std::function<void(Node*, std::intptr_t)>;
    static CallFuncND* create(Function function, std::intptr_t data);
    template <class T, class C>
    static CallFuncND* create(T* target, void (C::*method)(Node*, std::intptr_t), std::intptr_t data) {
        C* object = checkedTarget<T, C>(target);
        return make<CallFuncND>(
            [object, method](Node* node, std::intptr_t value) {
                if (object) (object->*method)(node, value);
            },
            data, target);
    }

    CallFuncND(Function function, std::intptr_t data, Ref* holder);
    void update(float) override;

private:
    Function function_;
    std::intptr_t data_;
    RefPtr<Ref> holder_;
};

}  // namespace engine
