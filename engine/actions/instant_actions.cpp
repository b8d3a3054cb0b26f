/*
 * Calls a stored std::function from update, passing it nothing, the running node, or the node and
 * a stored integer. The create functions here pass a null holder, so keeping alive what the
 * function uses is up to its captures or the caller.
 */
#include "engine/actions/instant_actions.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(Function function) {
    return make<CallFunc>(std::move(function), nullptr);
}

CallFunc::CallFunc(Function function, Ref* holder) : function_(std::move(function)), holder_(holder) {}

void CallFunc::update(float) {
    // Calling an empty std::function throws, so an empty one is skipped.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(Function function) {
    return make<CallFuncN>(std::move(function), nullptr);
}

CallFuncN::CallFuncN(Function function, Ref* holder) : function_(std::move(function)), holder_(holder) {}

void CallFuncN::update(float) {
    if (function_) function_(target_);
}

CallFuncND* CallFuncND::create(Function function, std::intptr_t data) {
    return make<CallFuncND>(std::move(function), data, nullptr);
}

CallFuncND::CallFuncND(Function function, std::intptr_t data, Ref* holder)
    : function_(std::move(function)), data_(data), holder_(holder) {}

void CallFuncND::update(float) {
    if (function_) function_(target_, data_);
}

}  // namespace engine
