#pragma once

#include <SDL2/SDL_events.h>

#include <map>

#include "platform/desktop/session_recorder.h"

namespace desktop {

// A mouse button or a finger pressed, moved or lifted.
bool isPointerEvent(const SDL_Event& event);
// A mouse button or a finger pressed.
bool isPress(const SDL_Event& event);

// Turns the window's SDL events into the game's input, in the screen pixels the director was
// given: the left mouse button is touch 0; each finger on a touch screen is a touch of its own,
// numbered from 1 while it is down (the lowest free number); Escape, Backspace and the Android back
// key are the back key; minimising the window or losing the focus sends the application to the
// background, restoring the window or focusing it brings it back (once each way). Mouse events
// that SDL makes up from fingers are left out, so a finger is one touch. Drawing thread only.
class WindowInput {
public:
    // False when the event asks to close the window.
    bool handle(const SDL_Event& event);
    bool inBackground() const { return background_; }
    // Each input given to the game is also written down there (null: nowhere).
    void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

private:
    void mouseButton(const SDL_MouseButtonEvent& button, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& motion);
    void finger(const SDL_TouchFingerEvent& finger);
    int freeFingerTouch() const;
    void key(const SDL_KeyboardEvent& key);
    void window(const SDL_WindowEvent& window);
    void setBackground(bool background);
    // To the director, and the recorder first.
    void touchBegan(int id, engine::Point at);
    void touchMoved(int id, engine::Point at);
    void touchEnded(int id, engine::Point at);

    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // the touch id of each finger down
    bool background_ = false;
    SessionRecorder* recorder_ = nullptr;
};

}  // namespace desktop
