/*
 * Tests calls from native code to static methods of the host, with an InProcessHost standing where
 * the Java side would be. A call names a class, a method and a JNI signature; the backend looks
 * for a handler registered under exactly these three, runs it with the arguments and reports
 * whether it was found. An observer is told of each call either way. Backend and observer belong
 * to the whole bridge, so the fixture installs them for each test and removes them afterwards.
 */
#include "engine/bridge/host_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace bridge {
namespace {

// Class names are in JNI form, with slashes in place of dots.
const char* const kActivity = "com/vantoro/Merrivale/QuibboGameActivity";
const char* const kTools = "com/vantoro/nativetools/AndroidToolsForNative";

// One call as the observer saw it. It holds copies, because the observer receives references that
// need not outlast the call.
struct SeenCall {
    std::string cls;
    std::string name;
    std::string signature;
    HostArgs args;
    bool found;
};

// Lets whole lists of calls be compared with EXPECT_EQ; all five fields must match.
bool operator==(const SeenCall& a, const SeenCall& b) {
    return a.cls == b.cls && a.name == b.name && a.signature == b.signature && a.args == b.args &&
           a.found == b.found;
}

// Each test talks to a fresh in-process host with an observer that records every call.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setBackend(host_);
        setCallObserver([this](const std::string& cls, const std::string& name, const std::string& signature,
                               const HostArgs& args, bool found) {
            seen_.push_back({cls, name, signature, args, found});
        });
    }
    // The observer captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override {
        setBackend(nullptr);
        setCallObserver(nullptr);
    }

    std::shared_ptr<InProcessHost> host_ = std::make_shared<InProcessHost>();
    std::vector<SeenCall> seen_;
};

TEST_F(HostBridgeTest, RegisteredMethodIsCalledWithItsArguments) {
    std::vector<HostArgs> received;
    // The signature reads as a String and an int taken, and nothing returned.
    host_->registerMethod(kActivity, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V",
                          [&](const HostArgs& args) {
                              received.push_back(args);
                              // A handler returns a bool even for a void method. The value is
                              // dropped: callStaticVoid below still gives true, because its result
                              // only tells that the method was found.
                              return false;
                          });
    host_->registerMethod(kTools, "isAppInstalled", "(Ljava/lang/String;)Z", [](const HostArgs& args) {
        // Both at and std::get throw on a missing argument or one of another type, so wrongly
        // passed arguments cannot go unnoticed.
        return std::get<std::string>(args.at(0)) == "com.x.y";
    });

    EXPECT_TRUE(callStaticVoid(kActivity, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V", {"unit", 1}));
    bool found = false;
    // The return value alone is ambiguous, since a missing method also gives false. The found flag
    // tells an answer of false from no answer.
    EXPECT_TRUE(callStaticBoolean(kTools, "isAppInstalled", "(Ljava/lang/String;)Z", {"com.x.y"}, &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(callStaticBoolean(kTools, "isAppInstalled", "(Ljava/lang/String;)Z", {"com.other"}, &found));
    EXPECT_TRUE(found);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (HostArgs{std::string("unit"), 1}));
}

TEST_F(HostBridgeTest, OnlyTheExactClassNameAndSignatureAreFound) {
    int calls = 0;
    host_->registerMethod(kActivity, "isNetWork", "()Z", [&](const HostArgs&) {
        ++calls;
        return true;
    });
    struct Lookup {
        const char* cls;
        const char* name;
        const char* signature;
    };
    const Lookup missing[] = {
        {kActivity, "isNetWork", "(Ljava/lang/String;)Z"},  // other signature
        {kActivity, "isNetWork", "()V"},                    // other return type
        {kTools, "isNetWork", "()Z"},                       // other class
        {kActivity, "isnetwork", "()Z"},                    // names are case-sensitive
    };
    for (const Lookup& lookup : missing) {
        SCOPED_TRACE(std::string(lookup.cls) + "." + lookup.name + lookup.signature);
        // Starts as true, so the check below passes only if the call really writes false into it.
        bool found = true;
        EXPECT_FALSE(callStaticBoolean(lookup.cls, lookup.name, lookup.signature, {}, &found));
        EXPECT_FALSE(found);
        EXPECT_FALSE(callStaticVoid(lookup.cls, lookup.name, lookup.signature));
    }
    // None of the near matches may have run the handler; the exact lookup that follows brings the
    // count to 1.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(callStaticBoolean(kActivity, "isNetWork", "()Z"));
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, ObserverSeesEveryCallFoundOrMissing) {
    host_->registerMethod(kActivity, "sendMSG_PlayVedio", "()V", [](const HostArgs&) { return false; });
    callStaticVoid(kActivity, "sendMSG_PlayVedio", "()V");
    callStaticVoid(kActivity, "sendMSG_CantOpenScene", "(I)V", {0});
    callStaticBoolean(kTools, "isAppInstalled", "(Ljava/lang/String;)Z", {"p"});

    // Calls that find no method reach the observer too, with their arguments complete and found
    // set to false.
    EXPECT_EQ(seen_, (std::vector<SeenCall>{
                         {kActivity, "sendMSG_PlayVedio", "()V", {}, true},
                         {kActivity, "sendMSG_CantOpenScene", "(I)V", {0}, false},
                         {kTools, "isAppInstalled", "(Ljava/lang/String;)Z", {std::string("p")}, false},
                     }));
}

TEST_F(HostBridgeTest, WithoutABackendEveryMethodIsMissing) {
    host_->registerMethod(kActivity, "isNetWork", "()Z", [](const HostArgs&) { return true; });
    // Only the backend is removed. The observer stays and still sees both calls below, though the
    // handler registered on the old host can no longer be reached.
    setBackend(nullptr);

    bool found = true;
    EXPECT_FALSE(callStaticBoolean(kActivity, "isNetWork", "()Z", {}, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(callStaticVoid(kActivity, "isNetWork", "()Z"));
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_FALSE(seen_[0].found);
}

TEST_F(HostBridgeTest, UnregisteredMethodIsMissingAgain) {
    host_->registerMethod(kActivity, "isNetWork", "()Z", [](const HostArgs&) { return true; });
    host_->unregisterMethod(kActivity, "isNetWork", "()Z");

    bool found = true;
    EXPECT_FALSE(callStaticBoolean(kActivity, "isNetWork", "()Z", {}, &found));
    EXPECT_FALSE(found);
}

// A handler that replaces itself, adds methods or removes itself while it runs: its own captured
// state must stay valid to its end (AddressSanitizer catches the use of a destroyed handler).
TEST_F(HostBridgeTest, HandlerMayChangeTheRegistrationsDuringItsCall) {
    auto label = std::make_shared<std::string>("first answer");
    std::vector<std::string> answers;
    host_->registerMethod(kActivity, "isNetWork", "()Z", [this, label, &answers](const HostArgs&) {
        // Registering the same three names replaces the handler that is running at this moment.
        // The 32 registrations after it make the host's store grow, which may move or free its
        // entries.
        host_->registerMethod(kActivity, "isNetWork", "()Z", [&answers](const HostArgs&) {
            answers.push_back("second answer");
            return false;
        });
        for (int i = 0; i < 32; ++i) {
            host_->registerMethod(kActivity, "extra" + std::to_string(i), "()V",
                                  [](const HostArgs&) { return false; });
        }
        // Reads captured state after all those changes, which works only if the call keeps the
        // running handler alive until it returns.
        answers.push_back(*label);
        return true;
    });
    host_->registerMethod(kActivity, "sendMSG_PlayVedio", "()V", [this, label, &answers](const HostArgs&) {
        host_->unregisterMethod(kActivity, "sendMSG_PlayVedio", "()V");
        answers.push_back(*label + " then gone");
        return false;
    });
    label.reset();  // the handlers hold the only references now

    EXPECT_TRUE(callStaticBoolean(kActivity, "isNetWork", "()Z"));
    // The replacement answers from the second call on, hence false this time.
    EXPECT_FALSE(callStaticBoolean(kActivity, "isNetWork", "()Z"));
    EXPECT_TRUE(callStaticVoid(kActivity, "extra31", "()V"));
    EXPECT_TRUE(callStaticVoid(kActivity, "sendMSG_PlayVedio", "()V"));
    // The handler removed itself during its first call, so the second finds nothing.
    EXPECT_FALSE(callStaticVoid(kActivity, "sendMSG_PlayVedio", "()V"));

    EXPECT_EQ(answers, (std::vector<std::string>{"first answer", "second answer", "first answer then gone"}));
}

}  // namespace
}  // namespace bridge
}  // namespace engine
