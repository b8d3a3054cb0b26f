/*
 * Answers the calls the game makes to its host application. Calls reach member handlers through a
 * backend filled from a table; a handler returns its bool at once and leaves lasting work as
 * state: the video's start time, the dialog flag, the player and the recorder. update() polls that
 * state against one clock, and an end it finds becomes a reply posted to the director's queue, not
 * a call made on the spot. The owner therefore has to call update() regularly, and has to take and
 * answer dialog requests itself, or the game gets no reply.
 */
#include "platform/desktop/display/window_host.h"

#include <chrono>
#include <iostream>
#include <variant>

#include "engine/assets/file_utils.h"
#include "engine/core/director.h"
#include "platform/desktop/desktop_host.h"

namespace desktop {
namespace {

constexpr const char* kRecordingFile = "record.wav";

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Tries int, then bool; what is left has to be a string, or std::get throws. Quotes inside a
// string are not escaped, so the text is for reading, not parsing.
std::string argText(const engine::bridge::HostArg& arg) {
    if (const int* number = std::get_if<int>(&arg)) return std::to_string(*number);
    if (const bool* flag = std::get_if<bool>(&arg)) return *flag ? "true" : "false";
    return '"' + std::get<std::string>(arg) + '"';
}

}  // namespace

const char* exitDialogEntry(int buttonId) {
    return buttonId == kDialogCloseButton ? "nativeCloseApp" : "nativeCancleCloseApp";
}

WindowHost::WindowHost(EntryCaller callEntry, WindowHostOptions options)
    : callEntry_(std::move(callEntry)),
      options_(std::move(options)),
      backend_(std::make_shared<engine::bridge::InProcessHost>()),
      alive_(std::make_shared<bool>(true)),
      player_(options_.voices),
      recorder_(options_.audioDevices, options_.recordingSeconds) {
    // The defaults go in before any method is registered, because the handlers use the clock and
    // the stream without testing them.
    if (!options_.clock) options_.clock = steadySeconds;
    if (!options_.out) options_.out = &std::cout;
    registerMethods();
}

// The handlers point at this host: a backend still installed somewhere finds the methods gone.
WindowHost::~WindowHost() {
    *alive_ = false;
    // registered_ holds the table entries used at registration, so the same class, name and
    // signature take each method out again.
    for (const HostMethod* method : registered_)
        backend_->unregisterMethod(method->cls, method->name, method->signature);
    player_.stop();
    recorder_.stop();
}

// The host table: each method by its class and signature, and what this host does.
void WindowHost::registerMethods() {
    using Handler = bool (WindowHost::*)(const engine::bridge::HostArgs&);
    struct Row {
        const char* name;
        Handler handle;
        bool shown;  // also shown on the output
    };
    // Static, because the handlers registered below keep a reference to their row long after this
    // function has returned.
    static constexpr Row kRows[] = {
        {"sendMSG_ColoseAPPDialog", &WindowHost::askToClose, false},
        {"sendCloseAppMessage", &WindowHost::nothing, false},
        {"sendMSG_PlayVedio", &WindowHost::playVideo, false},
        {"sendMSG_CantOpenScene", &WindowHost::nothing, true},
        {"sendMSG_downApp", &WindowHost::nothing, true},
        {"isNetWork", &WindowHost::isNetWork, false},
        {"isAppInstalled", &WindowHost::isAppInstalled, false},
        {"sendMSG_UmengAnalytics", &WindowHost::nothing, true},
        {"playVoice", &WindowHost::playVoice, false},
        {"startRecord", &WindowHost::startRecord, false},
        {"foceExit", &WindowHost::stopVoice, false},
    };
    for (const Row& row : kRows) {
        // A name in kRows has to be one that findHostMethod knows: the result is used directly,
        // and again in the destructor.
        const HostMethod* method = findHostMethod(row.name);
        registered_.push_back(method);
        backend_->registerMethod(method->cls, method->name, method->signature,
                                 [this, &row](const engine::bridge::HostArgs& args) {
                                     if (row.shown) show(row.name, args);
                                     return (this->*row.handle)(args);
                                 });
    }
}

bool WindowHost::playVideo(const engine::bridge::HostArgs&) {
    videoShowing_ = true;
    videoStartedAt_ = options_.clock();
    return false;
}

bool WindowHost::askToClose(const engine::bridge::HostArgs&) {
    // Only a flag is set, so the game's call returns before the dialog is shown. Two requests made
    // before the window takes one give a single dialog.
    dialogRequested_ = true;
    return false;
}

bool WindowHost::playVoice(const engine::bridge::HostArgs& args) {
    // A missing first argument, or one that is not a string, becomes an empty path, and the player
    // is still started with it.
    const std::string* path = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    player_.play(path ? *path : std::string(), options_.clock());
    return false;
}

bool WindowHost::startRecord(const engine::bridge::HostArgs&) {
    recorder_.start(engine::FileUtils::shared().writablePath() + kRecordingFile, options_.clock());
    return false;
}

bool WindowHost::stopVoice(const engine::bridge::HostArgs&) {
    // A stopped playback or recording does not count as ended, so update() posts no finish reply
    // for it.
    player_.stop();
    recorder_.stop();
    return false;
}

bool WindowHost::isNetWork(const engine::bridge::HostArgs&) {
    return !options_.offline;
}

bool WindowHost::isAppInstalled(const engine::bridge::HostArgs&) {
    return false;
}

bool WindowHost::nothing(const engine::bridge::HostArgs&) {
    return false;
}

void WindowHost::show(const std::string& method, const engine::bridge::HostArgs& args) {
    std::ostream& out = *options_.out;
    out << "merrivale host: " << method << "(";
    for (std::size_t i = 0; i < args.size(); ++i) out << (i ? ", " : "") << argText(args[i]);
    out << ")" << std::endl;
}

void WindowHost::skipVideo() {
    // A click that comes after the video has timed out does nothing, so the game is not told
    // twice.
    if (videoShowing_) endVideo();
}

void WindowHost::endVideo() {
    videoShowing_ = false;
    reply("nativePlayMovieEnd");
}

bool WindowHost::takeDialogRequest() {
    bool requested = dialogRequested_;
    dialogRequested_ = false;
    return requested;
}

void WindowHost::answerDialog(int buttonId) {
    reply(exitDialogEntry(buttonId));
}

void WindowHost::update() {
    // One reading serves all three checks. With the default 2 seconds, a video started at 10.0
    // ends at the first update at 12.0 or later, so its real length is rounded up to a frame.
    double now = options_.clock();
    if (videoShowing_ && now - videoStartedAt_ >= options_.videoSeconds) endVideo();
    if (player_.ended(now)) reply("audioPlayerDidFinishPlaying");
    if (recorder_.ended(now)) reply("audioRecorderDidFinishRecording");
}

void WindowHost::reply(const std::string& entry) {
    // The queue can outlive this host, so the closure shares ownership of the flag and reads it
    // before touching the raw this pointer; the destructor sets it to false.
    engine::Director::shared().hostEvents().post([this, alive = alive_, entry] {
        if (*alive) callEntry_(entry);
    });
}

}  // namespace desktop
