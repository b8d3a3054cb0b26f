/*
 * Checks what each host caller in JNItools and VTUmeng sends over the bridge and what it logs. The
 * first test registers nothing, so every call fails to find its method and the two families can be
 * compared by their log lines. The second registers the analytics method and keeps the arguments
 * that arrive. Both read back the stage's record of log lines and host calls, so a stage has to
 * exist before the call is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostClasses.h"
#include "host/JNItools.h"
#include "host/VTUmeng.h"
#include "support/game_stage.h"

namespace {

// On a host that has none of the methods, the JNItools calls log that the method is missing (the
// integer call in its own words) and the analytics calls say nothing.
TEST(HostCalls, TheAnalyticsCallIsSilentWhereJNItoolsLogsAMissingMethod) {
    const std::string missing = "jni:此方法不存在";
    const std::string integerCallDone = "jni:jni-java \u05B4执行完毕！";
    struct Case {
        const char* what;
        void (*call)();
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a void call", [] { JNItools::callJavaStaticVoidMathod("sendMSG_PlayVedio"); }, {missing}},
        {"the exit dialog", [] { JNItools::callJavaPaseKeyBack(); }, {missing}},
        {"an integer call",
         [] { JNItools::callJavaStaticIntegerMathod("sendMSG_CantOpenScene", 0); },
         {"jni:没有执行", integerCallDone}},
        {"a text call", [] { JNItools::callJavaStaticStringMathod("sendMSG_downApp", "{}"); }, {missing}},
        {"a question", [] { JNItools::callJavaStaticVoidMathodgetbool("isNetWork"); }, {missing}},
        {"a question with a text",
         [] { JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", "com.x"); },
         {missing}},
        {"an analytics event", [] { VTUmeng::event("unit"); }, {}},
        {"a page view's start", [] { VTUmeng::beginLogPageView("unit"); }, {}},
        {"a page view's end", [] { VTUmeng::endLogPageView("unit"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case starts with an empty log and call list, so the exact
        // comparisons below count this one call only.
        GameStage stage;
        c.call();
        EXPECT_EQ(stage.logLines(), c.lines);
        // A call is recorded even when no method answers it; found tells the two apart.
        ASSERT_EQ(stage.hostCalls().size(), 1u);
        EXPECT_FALSE(stage.hostCalls()[0].found);
    }
}

TEST(HostCalls, AnalyticsPassTheNameAndTheKindOfReport) {
    GameStage stage;
    std::vector<engine::bridge::HostArgs> received;
    stage.host().registerMethod(host::kActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V",
                                [&](const engine::bridge::HostArgs& args) {
                                    received.push_back(args);
                                    // The signature ends in V, so this value goes unused, but a
                                    // handler must still return one.
                                    return false;
                                });
    VTUmeng::event("tap");
    VTUmeng::beginLogPageView("unit");
    VTUmeng::endLogPageView("unit");
    using Args = engine::bridge::HostArgs;
    // Order matters here: a plain event carries 0, a page view's start 1 and its end 2.
    EXPECT_EQ(received, (std::vector<Args>{
                            {std::string("tap"), 0}, {std::string("unit"), 1}, {std::string("unit"), 2}}));
    EXPECT_TRUE(stage.logLines().empty());
}

}  // namespace
