#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/bridge/host_bridge.h"
#include "platform/desktop/display/voice_player.h"
#include "platform/desktop/display/voice_recorder.h"

namespace desktop {

struct HostMethod;

// The exit dialog's buttons, by SDL message-box button id.
constexpr int kDialogCancelButton = 0;
constexpr int kDialogCloseButton = 1;
// The entry point that answers the exit dialog: close for its close button, cancel for anything
// else (the cancel button, the dialog dismissed, or no dialog shown at all).
const char* exitDialogEntry(int buttonId);

struct WindowHostOptions {
    // "isNetWork" answers false.
    bool offline = false;
    // Recordings are made on the default capture device; false: they only take their time, in
    // silence.
    bool audioDevices = true;
    // The mixer the voices play through, beside the game's sounds; null: they only take their
    // time, in silence.
    engine::MixerAudioBackend* voices = nullptr;
    // The title card standing for the intro video, and a recording, last this long.
    double videoSeconds = 2.0;
    double recordingSeconds = 3.0;
    // Seconds of a steady clock; empty: the system's steady clock.
    std::function<double()> clock;
    // Where the calls that only inform the host are shown; null: standard output.
    std::ostream* out = nullptr;
};

// The host application as the desktop window plays it, every method registered under the class,
// name and signature the library calls:
//   "sendMSG_PlayVedio"        the intro video: a title card that the window shows for a while or
//                              until a click, then nativePlayMovieEnd;
//   "sendMSG_ColoseAPPDialog"  the exit dialog: the window asks, yes or no; nativeCloseApp or
//                              nativeCancleCloseApp;
//   "playVoice"                plays the WAV file, then audioPlayerDidFinishPlaying;
//   "startRecord"              records into "record.wav" in the writable directory, then
//                              audioRecorderDidFinishRecording;
//   "foceExit"                 stops the playback and the recording at once, with no reply;
//   "isNetWork"                true unless offline; "isAppInstalled" false;
//   "sendMSG_downApp", "sendMSG_CantOpenScene", "sendMSG_UmengAnalytics"  shown on the output;
//   "sendCloseAppMessage"      nothing.
// Every reply is posted to the director's host events, so it reaches the game on the drawing
// thread at the start of a frame; replies still queued when the host goes are dropped.
class WindowHost {
public:
    // Calls a native entry point by its method name.
    using EntryCaller = std::function<void(const std::string& method)>;
    WindowHost(EntryCaller callEntry, WindowHostOptions options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    const std::shared_ptr<engine::bridge::InProcessHost>& backend() const { return backend_; }

    // The title card is up.
    bool videoShowing() const { return videoShowing_; }
    // A click on the title card ends it now.
    void skipVideo();
    // True once after each request for the exit dialog: the window then shows it.
    bool takeDialogRequest();
    void answerDialog(int buttonId);
    // Once a frame: the title card's, the playback's and the recording's ends that have come.
    void update();

private:
    void registerMethods();
    bool playVideo(const engine::bridge::HostArgs& args);
    bool askToClose(const engine::bridge::HostArgs& args);
    bool playVoice(const engine::bridge::HostArgs& args);
    bool startRecord(const engine::bridge::HostArgs& args);
    bool stopVoice(const engine::bridge::HostArgs& args);
    bool isNetWork(const engine::bridge::HostArgs& args);
    bool isAppInstalled(const engine::bridge::HostArgs& args);
    bool nothing(const engine::bridge::HostArgs& args);
    void show(const std::string& method, const engine::bridge::HostArgs& args);
    void endVideo();
    void reply(const std::string& entry);

    EntryCaller callEntry_;
    WindowHostOptions options_;
    std::shared_ptr<engine::bridge::InProcessHost> backend_;
    std::vector<const HostMethod*> registered_;
    std::shared_ptr<bool> alive_;
    bool videoShowing_ = false;
    double videoStartedAt_ = 0;
    bool dialogRequested_ = false;
    VoicePlayer player_;
    VoiceRecorder recorder_;
};

}  // namespace desktop
