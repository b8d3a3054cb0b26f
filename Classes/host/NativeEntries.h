#pragma once

// The native entry points the host calls. Each runs on the drawing thread: an Android host's call,
// from whichever thread, is queued for the start of the next frame; the desktop host calls them
// between frames. (The host's playback and recording callbacks are in voice/follow_read_listener.h.)

// com/vantoro/nativetools/AndroidToolsForNative: the intro video has ended.
void nativePlayMovieEnd();
// com/vantoro/Merrivale/Merrivale: runs a new home scene as the first scene.
void nativeCallback();
// The exit dialog was confirmed (tools class and main class): the director ends.
void nativeCloseApp();
void nativecloseApp();
// The exit dialog was cancelled (tools class): the director resumes.
void nativeCancleCloseApp();
// The main class's cancel and its pad report: no effect.
void nativecancleCloseApp();
void nativeisPad(bool isPad);
