#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/host_bridge.h"

namespace desktop {

// A static method of the host application that the library calls.
struct HostMethod {
    const char* cls;
    const char* name;
    const char* signature;
};
// The host method of that name, or null.
const HostMethod* findHostMethod(const std::string& name);
// How many arguments a method signature takes: "(Ljava/lang/String;I)V" takes 2.
int parameterCount(const std::string& signature);
// Whether the method answers a boolean ("...)Z").
bool answersBoolean(const HostMethod& method);

// One row of the host table: a method and what the desktop host does when it is called.
struct HostBehaviour;

// The host application as the desktop plays it. Every host method the library calls is registered
// under its class, name and signature on an in-process host, and the automatic behaviour gives the
// replies a device's host gives, timed in game time and delivered between frames on the drawing
// thread: the intro video ends after 1 s, a played voice after its WAV file's duration, a
// recording after 3 s, the exit dialog is cancelled after 0.5 s; "foceExit" stops the pending
// playback and recording. Each of these (video, dialog, playback, recording) is one channel
// holding at most one pending reply: a new request replaces the one waiting. "isNetWork" answers
// true and "isAppInstalled" false unless told otherwise; the other methods do nothing.
class DesktopHost {
public:
    // What a pending reply belongs to.
    enum class Channel { None, Video, Dialog, Playback, Recording };

    // Calls a native entry point by its method name.
    using EntryCaller = std::function<void(const std::string& method)>;
    explicit DesktopHost(EntryCaller callEntry);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    const std::shared_ptr<engine::bridge::InProcessHost>& backend() const { return backend_; }

    // The automatic replies, on by default. Switching them off drops the pending ones; the methods
    // stay registered and boolean answers stay as set.
    void setAutomatic(bool on);
    bool automatic() const { return automatic_; }
    // What a boolean method answers from now on: for exactly these arguments, or with none given
    // for any arguments not answered one by one.
    void setAnswer(const std::string& method, const std::vector<std::string>& args, bool value);
    // Delivers the replies due by game time `now`, in the order they fall due.
    void deliverDue(double now);
    std::size_t pendingReplies() const { return pending_.size(); }

private:
    struct Reply {
        double due;
        std::uint64_t order;
        Channel channel;
        std::string entry;
    };

    bool handle(const HostBehaviour& row, const engine::bridge::HostArgs& args);
    void schedule(Channel channel, double delay, const std::string& entry);
    void cancel(Channel channel);
    bool answer(const std::string& method, const engine::bridge::HostArgs& args, bool fallback) const;

    EntryCaller callEntry_;
    std::shared_ptr<engine::bridge::InProcessHost> backend_;
    bool automatic_ = true;
    std::vector<Reply> pending_;
    std::uint64_t nextOrder_ = 0;
    std::map<std::pair<std::string, std::vector<std::string>>, bool> answers_;
};

}  // namespace desktop
