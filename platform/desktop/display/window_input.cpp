/*
 * Turns SDL events into touches, back presses and background switches. handle() sorts each event
 * by type; the mouse and finger paths both end in touchBegan(), touchMoved() and touchEnded(),
 * which tell the recorder before the director. mouseDown_ and fingers_ remember what is pressed,
 * so a move or release whose press was not taken is dropped. background_ does the same for the
 * window, so repeated notices switch once.
 */
#include "platform/desktop/display/window_input.h"

#include <SDL2/SDL_touch.h>

#include <set>

#include "engine/core/application.h"
#include "engine/core/director.h"

namespace desktop {
namespace {

// Finger touches start one above this, so a finger can never share the mouse's id.
constexpr int kMouseTouch = 0;

engine::Point fingerPixels(const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window, unlike the mouse's, so they are
    // scaled here: x 0.5 in a frame 1280 wide is 640.
    engine::Size frame = engine::Director::shared().frameSize();
    return {finger.x * frame.width, finger.y * frame.height};
}

bool fromFinger(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID;
}

}  // namespace

bool isPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return true;
        default:
            return false;
    }
}

bool isPress(const SDL_Event& event) {
    return event.type == SDL_FINGERDOWN ||
           (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT);
}

bool WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            key(event.key);
            break;
        case SDL_WINDOWEVENT:
            window(event.window);
            break;
        default:
            break;
    }
    return true;
}

void WindowInput::mouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // The last test keeps begins and ends in pairs: a release while mouseDown_ is false, or a
    // second press while it is true, changes nothing.
    if (button.button != SDL_BUTTON_LEFT || fromFinger(button.which) || down == mouseDown_) return;
    mouseDown_ = down;
    engine::Point at{static_cast<float>(button.x), static_cast<float>(button.y)};
    if (down)
        touchBegan(kMouseTouch, at);
    else
        touchEnded(kMouseTouch, at);
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& motion) {
    // Without the button held, a motion is only hovering and belongs to no touch.
    if (!mouseDown_ || fromFinger(motion.which)) return;
    touchMoved(kMouseTouch, {static_cast<float>(motion.x), static_cast<float>(motion.y)});
}

void WindowInput::finger(const SDL_TouchFingerEvent& finger) {
    auto found = fingers_.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        // A finger already down keeps the touch it has; a second begin would leave the first
        // without an end.
        if (found != fingers_.end()) return;
        int id = freeFingerTouch();
        fingers_[finger.fingerId] = id;
        touchBegan(id, fingerPixels(finger));
        return;
    }
    if (found == fingers_.end()) return;
    if (finger.type == SDL_FINGERMOTION) {
        touchMoved(found->second, fingerPixels(finger));
        return;
    }
    // The id is copied out because erasing makes `found` invalid.
    int id = found->second;
    fingers_.erase(found);
    touchEnded(id, fingerPixels(finger));
}

int WindowInput::freeFingerTouch() const {
    // The map is ordered by SDL's finger id, not by touch id, so the numbers in use are gathered
    // first. With 1 and 3 taken, the loop below passes 1 and gives 2.
    std::set<int> used;
    for (const auto& entry : fingers_) used.insert(entry.second);
    int id = kMouseTouch + 1;
    while (used.count(id)) ++id;
    return id;
}

void WindowInput::key(const SDL_KeyboardEvent& key) {
    // A key held down repeats its event; only the first counts as a back press.
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    if (code != SDLK_ESCAPE && code != SDLK_BACKSPACE && code != SDLK_AC_BACK) return;
    if (recorder_) recorder_->back();
    engine::Director::shared().backKey();
}

void WindowInput::window(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setBackground(false);
            break;
        default:
            break;
    }
}

void WindowInput::setBackground(bool background) {
    // Minimising can bring both a minimised and a focus-lost event; the second finds the state
    // already set and stops here.
    if (background == background_) return;
    background_ = background;
    if (background) {
        if (recorder_) recorder_->background();
        engine::Platform::enterBackground();
    } else {
        if (recorder_) recorder_->foreground();
        engine::Platform::enterForeground();
    }
}

void WindowInput::touchBegan(int id, engine::Point at) {
    if (recorder_) recorder_->down(id, at);
    engine::Director::shared().touchBegan(id, at);
}

void WindowInput::touchMoved(int id, engine::Point at) {
    if (recorder_) recorder_->move(id, at);
    engine::Director::shared().touchMoved(id, at);
}

void WindowInput::touchEnded(int id, engine::Point at) {
    if (recorder_) recorder_->up(id, at);
    engine::Director::shared().touchEnded(id, at);
}

}  // namespace desktop
