/*
 * Plays the host application from one table, kRows. The constructor registers a handler for each
 * row, and a call from the library lands in handle(), which answers a boolean, queues a reply,
 * clears the voice channels or does nothing. A queued reply waits in pending_ with its due game
 * time until deliverDue() hands its entry name to callEntry_, so a reply is never sent from inside
 * the host call that asked for it.
 */
#include "platform/desktop/desktop_host.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "host/HostClasses.h"
#include "platform/desktop/wav_duration.h"

namespace desktop {

namespace {
constexpr double kVideoSeconds = 1.0;
constexpr double kDialogSeconds = 0.5;
constexpr double kRecordingSeconds = 3.0;
}  // namespace

// Which fields count depends on `does`: `delay` is read for Reply alone, `entry` for Reply and
// ReplyAfterVoice, `answer` for Answer alone. Both replying kinds need a channel of their own,
// since schedule() clears the channel it is given.
struct HostBehaviour {
    enum class Does { Nothing, Reply, ReplyAfterVoice, StopVoice, Answer };
    using Channel = DesktopHost::Channel;
    HostMethod method;
    Does does;
    Channel channel = Channel::None;
    // Reply: after how long, by which entry point.
    double delay = 0;
    const char* entry = nullptr;
    // Answer: what, unless told otherwise.
    bool answer = false;
};

namespace {

using Does = HostBehaviour::Does;
using Channel = DesktopHost::Channel;

// The host table, as the library calls it.
// clang-format off
const HostBehaviour kRows[] = {
    {{host::kActivityClass, "sendMSG_ColoseAPPDialog", "()V"},
     Does::Reply, Channel::Dialog, kDialogSeconds, "nativeCancleCloseApp"},
    {{host::kMerrivaleClass, "sendCloseAppMessage", "()V"}, Does::Nothing},
    {{host::kActivityClass, "sendMSG_PlayVedio", "()V"},
     Does::Reply, Channel::Video, kVideoSeconds, "nativePlayMovieEnd"},
    {{host::kActivityClass, "sendMSG_CantOpenScene", "(I)V"}, Does::Nothing},
    {{host::kActivityClass, "sendMSG_downApp", "(Ljava/lang/String;)V"}, Does::Nothing},
    {{host::kActivityClass, "isNetWork", "()Z"},
     Does::Answer, Channel::None, 0, nullptr, true},
    {{host::kToolsClass, "isAppInstalled", "(Ljava/lang/String;)Z"},
     Does::Answer, Channel::None, 0, nullptr, false},
    {{host::kActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V"}, Does::Nothing},
    {{host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V"},
     Does::ReplyAfterVoice, Channel::Playback, 0, "audioPlayerDidFinishPlaying"},
    {{host::kMerrivaleClass, "startRecord", "()V"},
     Does::Reply, Channel::Recording, kRecordingSeconds, "audioRecorderDidFinishRecording"},
    {{host::kRecordManagerClass, "foceExit", "()V"}, Does::StopVoice},
};
// clang-format on

std::string argText(const engine::bridge::HostArg& arg) {
    // These are the texts that setAnswer() has to be given for its arguments to match: the number
    // 4 becomes "4", a boolean "true" or "false".
    if (const int* number = std::get_if<int>(&arg)) return std::to_string(*number);
    if (const bool* flag = std::get_if<bool>(&arg)) return *flag ? "true" : "false";
    return std::get<std::string>(arg);
}

}  // namespace

// The name alone is compared, not the class, so names must stay unique across the table. The
// pointer leads into the static table and stays valid for the whole run.
const HostMethod* findHostMethod(const std::string& name) {
    for (const HostBehaviour& row : kRows)
        if (name == row.method.name) return &row.method;
    return nullptr;
}

// Walks the part between the brackets. For "([ILjava/lang/String;Z)V" it skips '[' and counts I
// (1), jumps from L to the ';' and counts the class (2), then counts Z (3). Without a '(' the
// result is 0.
int parameterCount(const std::string& signature) {
    int count = 0;
    std::size_t i = signature.find('(');
    if (i == std::string::npos) return 0;
    for (++i; i < signature.size() && signature[i] != ')'; ++i) {
        while (signature[i] == '[') ++i;
        if (signature[i] == 'L') i = signature.find(';', i);
        // A class name without its ';' ends the walk before it is counted; going on from npos
        // would wrap the index round to 0.
        if (i == std::string::npos) break;
        ++count;
    }
    return count;
}

bool answersBoolean(const HostMethod& method) {
    std::string signature = method.signature;
    // The size test comes first because size() - 2 would wrap for a shorter text and make
    // compare() throw.
    return signature.size() >= 2 && signature.compare(signature.size() - 2, 2, ")Z") == 0;
}

DesktopHost::DesktopHost(EntryCaller callEntry)
    : callEntry_(std::move(callEntry)), backend_(std::make_shared<engine::bridge::InProcessHost>()) {
    // Each handler keeps a reference to its row, which is good for as long as the program runs
    // because kRows is static; `this` is not, hence the unregistering in the destructor.
    for (const HostBehaviour& row : kRows) {
        backend_->registerMethod(
            row.method.cls, row.method.name, row.method.signature,
            [this, &row](const engine::bridge::HostArgs& args) { return handle(row, args); });
    }
}

// The handlers point at this host: a backend still installed somewhere finds the methods gone.
DesktopHost::~DesktopHost() {
    for (const HostBehaviour& row : kRows)
        backend_->unregisterMethod(row.method.cls, row.method.name, row.method.signature);
}

bool DesktopHost::handle(const HostBehaviour& row, const engine::bridge::HostArgs& args) {
    switch (row.does) {
        case Does::Nothing:
            return false;
        case Does::Answer:
            return answer(row.method.name, args, row.answer);
        case Does::Reply:
            schedule(row.channel, row.delay, row.entry);
            return false;
        case Does::ReplyAfterVoice: {
            std::string path = args.empty() ? std::string() : argText(args.front());
            std::optional<double> seconds = wavDuration(path);
            if (!seconds)
                engine::log("desktop host: cannot read the WAV file %s; its playback ends at once",
                            path.c_str());
            // An unreadable file gives a delay of 0: the reply is due at the current game time and
            // still goes out through deliverDue(), so whoever waits for the end of playback gets
            // it.
            schedule(row.channel, seconds.value_or(0.0), row.entry);
            return false;
        }
        case Does::StopVoice:
            cancel(Channel::Playback);
            cancel(Channel::Recording);
            return false;
    }
    return false;
}

// A recording asked for at 10 s is due at 13 s; asked for again at 11 s, the first reply is
// dropped and the new one is due at 14 s. With automatic replies off nothing is queued, and
// setAutomatic() has already emptied the queue.
void DesktopHost::schedule(Channel channel, double delay, const std::string& entry) {
    if (!automatic_) return;
    cancel(channel);
    pending_.push_back({engine::Director::shared().gameTime() + delay, nextOrder_++, channel, entry});
}

void DesktopHost::cancel(Channel channel) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [channel](const Reply& reply) { return reply.channel == channel; }),
                   pending_.end());
}

void DesktopHost::setAutomatic(bool on) {
    automatic_ = on;
    if (!on) pending_.clear();
}

void DesktopHost::setAnswer(const std::string& method, const std::vector<std::string>& args, bool value) {
    answers_[{method, args}] = value;
}

bool DesktopHost::answer(const std::string& method, const engine::bridge::HostArgs& args,
                         bool fallback) const {
    std::vector<std::string> texts;
    for (const engine::bridge::HostArg& arg : args) texts.push_back(argText(arg));
    // Looks for these very arguments first, then for the entry set with none, then takes the row's
    // own answer. With {"a"} set to false and {} to true, a call with "a" gets false and one with
    // "b" true.
    auto exact = answers_.find({method, texts});
    if (exact != answers_.end()) return exact->second;
    auto any = answers_.find({method, {}});
    return any != answers_.end() ? any->second : fallback;
}

void DesktopHost::deliverDue(double now) {
    // Game time adds up 1/60 s steps, so a reply due at 1 s may come a hair early or late.
    constexpr double kSlack = 1e-6;
    std::vector<Reply> due;
    auto isDue = [now](const Reply& reply) { return reply.due <= now + kSlack; };
    std::copy_if(pending_.begin(), pending_.end(), std::back_inserter(due), isDue);
    // Due replies leave pending_ before the first one is delivered, because an entry point may
    // call the host again and change the queue. A reply queued that way waits for the next
    // deliverDue(), even with a delay of 0.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), isDue), pending_.end());
    // Replies due at the same time go out in the order they were asked for; std::sort keeps no
    // such order by itself, so the running number decides.
    std::sort(due.begin(), due.end(), [](const Reply& a, const Reply& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Reply& reply : due) callEntry_(reply.entry);
}

}  // namespace desktop
