#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "platform/desktop/script.h"
#include "platform/desktop/script_runner.h"
#include "platform/desktop/session.h"
#include "plugins/ads/VTGrownUpGate.h"
#include "support/http_test_server.h"
#include "voice/voice_test_support.h"

namespace desktoptest {

// One JSON value per line; a line that does not parse fails the test.
inline std::vector<Json::Value> parseLines(const std::string& text) {
    std::vector<Json::Value> values;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    for (std::string line; std::getline(in, line);) {
        Json::Value value;
        std::string errors;
        std::istringstream lineIn(line);
        EXPECT_TRUE(Json::parseFromStream(builder, lineIn, &value, &errors)) << line << ": " << errors;
        values.push_back(value);
    }
    return values;
}

inline Json::Value parseJson(const std::string& text) {
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors)) << errors;
    return value;
}

// The events of one type.
inline std::vector<Json::Value> ofType(const std::vector<Json::Value>& events, const std::string& type) {
    std::vector<Json::Value> out;
    for (const Json::Value& e : events)
        if (e["type"].asString() == type) out.push_back(e);
    return out;
}

// How many audio events do `op` on `file`.
inline int countAudio(const std::vector<Json::Value>& events, const std::string& op,
                      const std::string& file) {
    int n = 0;
    for (const Json::Value& e : ofType(events, "audio")) n += e["op"] == op && e["file"] == file;
    return n;
}

// True when `events` holds events matching each of `wanted` (type plus one field), in that order.
struct Wanted {
    const char* type;
    const char* field;
    const char* value;
};
inline testing::AssertionResult inOrder(const std::vector<Json::Value>& events,
                                        const std::vector<Wanted>& wanted) {
    std::size_t next = 0;
    for (const Json::Value& e : events) {
        if (next < wanted.size() && e["type"].asString() == wanted[next].type &&
            e[wanted[next].field].asString() == wanted[next].value)
            ++next;
    }
    if (next == wanted.size()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no " << wanted[next].type << " event with " << wanted[next].field
                                       << " " << wanted[next].value << " after the ones before it";
}

// Script lines that answer the grown-up gate whose opening the events logged ("VTGrownUpGate:
// open, A x B"): a tap on the gate's key of each digit of the product; "" when no gate opened.
inline std::string gateAnswer(const std::vector<Json::Value>& events) {
    for (const Json::Value& e : events) {
        int first = 0, second = 0;
        if (e["type"] != "log" ||
            std::sscanf(e["text"].asCString(), "VTGrownUpGate: open, %d x %d", &first, &second) != 2)
            continue;
        std::string lines;
        for (char digit : std::to_string(first * second))
            lines += "tap-node " + std::to_string(VTGrownUpGate::kTag) + "/" +
                     std::to_string(VTGrownUpGate::kKeyTagBase + (digit - '0')) + "\nframes 1\n";
        return lines;
    }
    return "";
}

// The first event of a type, or null.
inline const Json::Value* firstOfType(const std::vector<Json::Value>& events, const std::string& type) {
    for (const Json::Value& e : events)
        if (e["type"].asString() == type) return &e;
    return nullptr;
}

// The park adventure from the home scene to the balloon stand: the character choice (the girl), the
// ticket booth (its greeting, then a touch on the lion), the walk onto the map, the balloon stand.
constexpr const char* kToTheBalloonStand =
    "# The park adventure: home, the character choice, the ticket booth, the map, the balloon stand.\n"
    "wait 1.5\n"
    "expect-scene VTMainScene\n"
    "tap 626 336\n"
    "wait 1.5\n"
    "expect-scene SKTakePhoto\n"
    "tap-node 1\n"
    "wait 1.5\n"
    "expect-scene SCBuyTicket\n"
    "wait 4\n"
    "tap-node 1\n"
    "wait 9\n"
    "expect-scene MainSence\n"
    "tap-node 6\n"
    "wait 2.5\n"
    "expect-scene SCBalloon\n";

// Plays scripts on the packaged resources, in a scratch writable folder, with the log kept off
// standard error and the recommendation feed sent to a loopback port that refuses.
class DesktopRun : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override { engine::setLogToStderr(true); }

    desktop::SessionOptions options() const {
        desktop::SessionOptions o;
        o.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources";
        o.writablePath = scratch.path();
        o.seed = 1;
        o.feedUrl = refusingFeed.url("/api/app/resourcelist_ng.json?");
        return o;
    }

    struct Result {
        int exitCode = -1;
        std::vector<Json::Value> events;
    };

    // Parses and plays `script`; a malformed script fails the test.
    Result play(const std::string& script, const desktop::SessionOptions& o,
                desktop::FrameCapture* capture = nullptr) {
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        EXPECT_TRUE(desktop::parseScript(script, commands, error)) << error.text();
        std::ostringstream log;
        Result result;
        {
            desktop::Session session(o, &log);
            desktop::ScriptRunner runner(session, scratch.path(), capture);
            result.exitCode = runner.run(commands);
        }
        result.events = parseLines(log.str());
        return result;
    }
    Result play(const std::string& script) { return play(script, options()); }

    voicetest::TempDir scratch;
    testsupport::RefusingPort refusingFeed;
};

}  // namespace desktoptest
