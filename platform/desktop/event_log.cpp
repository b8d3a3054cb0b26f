/*
 * Writes events as JSON, one object to a line. The event methods only choose their fields; write()
 * puts the time, frame and type in front, and a lock keeps lines from different threads whole.
 * Without a stream nothing is written.
 */
#include "platform/desktop/event_log.h"

#include "engine/core/director.h"

namespace desktop {
namespace {

std::string argsArray(const engine::bridge::HostArgs& args) {
    std::string out = "[";
    for (const engine::bridge::HostArg& arg : args) {
        // Only the opening bracket is there before the first argument, so a length above 1 means a
        // comma is due: 7 and true give [7,true].
        if (out.size() > 1) out += ',';
        if (const int* number = std::get_if<int>(&arg)) {
            out += std::to_string(*number);
        } else if (const bool* flag = std::get_if<bool>(&arg)) {
            out += *flag ? "true" : "false";
        } else {
            out += jsonString(std::get<std::string>(arg));
        }
    }
    return out + "]";
}

// Lists the operations that have no file. One not named here is logged with a file field, so a new
// operation without a file has to be added.
bool takesFile(const std::string& op) {
    return op != "stopAllEffects" && op != "pauseMusic" && op != "resumeMusic" && op != "stopMusic";
}

}  // namespace

// The constructing thread is taken to be the drawing thread, so the log has to be created there
// for its times and frames to be right.
EventLog::EventLog(std::ostream* out) : out_(out), drawingThread_(std::this_thread::get_id()) {}

void EventLog::scene(const std::string& layerClass) {
    write("scene", JsonObject().text("layer", layerClass));
}

void EventLog::stats(const std::string& layerClass, const engine::HeldTextures& textures, int drawCalls) {
    JsonObject fields;
    fields.text("layer", layerClass)
        .integer("textures", static_cast<std::int64_t>(textures.textures))
        .integer("bytes", static_cast<std::int64_t>(textures.bytes));
    // A negative count means that none is known and leaves the field out; 0 is a real count and is
    // written.
    if (drawCalls >= 0) fields.integer("draws", drawCalls);
    write("stats", fields);
}

void EventLog::host(const std::string& cls, const std::string& method, const std::string& signature,
                    const engine::bridge::HostArgs& args, bool found) {
    // The arguments are already JSON, so they go in raw; as text they would become one quoted
    // string.
    write("host", JsonObject()
                      .text("class", cls)
                      .text("method", method)
                      .text("signature", signature)
                      .raw("args", argsArray(args))
                      .boolean("found", found));
}

void EventLog::entry(const std::string& method) {
    write("entry", JsonObject().text("method", method));
}

void EventLog::audio(const engine::AudioEvent& event) {
    JsonObject fields;
    fields.text("op", event.op);
    if (takesFile(event.op)) fields.text("file", event.file);
    // The flags are written only for the operation they belong to: loop for playMusic, release for
    // stopMusic.
    if (event.op == "playMusic") fields.boolean("loop", event.loop);
    if (event.op == "stopMusic") fields.boolean("release", event.releaseData);
    write("audio", fields);
}

void EventLog::log(const std::string& text) {
    write("log", JsonObject().text("text", text));
}

void EventLog::missing(const std::string& kind, const std::string& name) {
    write("missing", JsonObject().text("kind", kind).text("name", name));
}

void EventLog::http(const std::string& method, const std::string& url, const std::string& tag, long status) {
    write("http",
          JsonObject().text("method", method).text("url", url).text("tag", tag).integer("status", status));
}

void EventLog::write(const char* type, const JsonObject& fields) {
    if (!out_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The director is read on the drawing thread only. Lines from other threads repeat the last
    // stamp taken: if the drawing thread last logged at frame 120, a download finishing at frame
    // 125 is still marked 120. The stamp is shared, so it is read and changed under the lock.
    if (std::this_thread::get_id() == drawingThread_) {
        const engine::Director& director = engine::Director::shared();
        lastTime_ = director.gameTime();
        lastFrame_ = director.frameCount();
    }
    JsonObject line;
    line.raw("t", jsonFixed3(lastTime_))
        .integer("frame", static_cast<std::int64_t>(lastFrame_))
        .text("type", type)
        .append(fields);
    *out_ << line.str() << '\n';
    // Flushed line by line, so what was logged before a crash has already left the stream's
    // buffer.
    out_->flush();
}

}  // namespace desktop
