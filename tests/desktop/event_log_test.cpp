/*
 * Checks the JSON lines an EventLog writes to the stream it is given. Both tests log into a string
 * stream, parse the text back into one value per line and then look lines up by index, so the
 * order of the log calls fixes the order of the expectations. The first test covers the fields of
 * the event types, the second the lines of four threads writing at once.
 */
#include "platform/desktop/event_log.h"

#include <gtest/gtest.h>

#include <thread>

#include "desktop_run.h"

namespace {

TEST(EventLog, EachTypeWritesItsFields) {
    std::ostringstream out;
    desktop::EventLog log(&out);
    // The four values are operation, file, loop and release. Which of them reach the line depends
    // on the operation: this call writes file and loop but no release, while the stopMusic below
    // writes release and neither of the others.
    log.audio({"playMusic", "music.mp3", true, false});
    log.audio({"stopMusic", "", false, true});
    log.audio({"playEffect", "", false, false});
    log.host("com/x/Y", "m", "(ILjava/lang/String;Z)V", {7, std::string("a \"b\""), true}, false);
    log.missing("frame", "btn9.png");
    log.http("POST", "http://127.0.0.1/x", "recommendlist", 200);
    log.log("jni:此方法不存在");
    log.audio({"stopMusic", "", false, false});
    std::vector<Json::Value> lines = desktoptest::parseLines(out.str());
    ASSERT_EQ(lines.size(), 8u);

    EXPECT_EQ(lines[0]["op"], "playMusic");
    EXPECT_EQ(lines[0]["file"], "music.mp3");
    EXPECT_EQ(lines[0]["loop"], true);
    EXPECT_FALSE(lines[1].isMember("file")) << "stopMusic has no file";
    EXPECT_FALSE(lines[1].isMember("loop"));
    EXPECT_EQ(lines[1]["release"], true) << "the music's data is released";
    EXPECT_EQ(lines[7]["release"], false) << "the music's data is kept";
    EXPECT_FALSE(lines[0].isMember("release")) << "only stopMusic says it";
    EXPECT_TRUE(lines[2].isMember("file")) << "an empty effect name is still its argument";

    EXPECT_EQ(lines[3]["type"], "host");
    EXPECT_EQ(lines[3]["args"].size(), 3u);
    EXPECT_EQ(lines[3]["args"][0], 7);
    EXPECT_EQ(lines[3]["args"][1], "a \"b\"");
    EXPECT_EQ(lines[3]["args"][2], true);
    EXPECT_EQ(lines[3]["found"], false);

    EXPECT_EQ(lines[4]["kind"], "frame");
    EXPECT_EQ(lines[4]["name"], "btn9.png");
    EXPECT_EQ(lines[5]["status"], 200);
    EXPECT_EQ(lines[5]["tag"], "recommendlist");
    EXPECT_EQ(lines[6]["text"], "jni:此方法不存在");
    for (const Json::Value& line : lines) {
        EXPECT_TRUE(line["t"].isNumeric());
        EXPECT_TRUE(line["frame"].isIntegral());
    }
}

TEST(EventLog, LinesFromOtherThreadsAreWholeAndStamped) {
    std::ostringstream out;
    desktop::EventLog log(&out);
    log.entry("nativePlayMovieEnd");
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&log, w] {
            for (int i = 0; i < 50; ++i) log.log("worker " + std::to_string(w));
        });
    // The stream may be read only once all the writers are done.
    for (std::thread& worker : workers) worker.join();
    std::vector<Json::Value> lines = desktoptest::parseLines(out.str());
    // One entry line and 4 workers times 50 lines make 201.
    ASSERT_EQ(lines.size(), 201u);
    for (const Json::Value& line : lines) {
        EXPECT_EQ(line["t"], lines[0]["t"]);
        EXPECT_EQ(line["frame"], lines[0]["frame"]);
    }
}

}  // namespace
