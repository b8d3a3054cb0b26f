/*
 * Tests the record manager's calls to the host, the copying of packaged sounds to a temporary
 * file, and the entry points that tell a follow-read layer about finished audio. The fixture
 * installs an in-process host and two temporary folders, and an observer notes each bridge call
 * and whether its method was found. The tests then compare the noted calls, the log and the files
 * on disk. The manager, the host backend, the observer and the file paths are shared by the whole
 * process, so the fixture sets them up before each test and resets them afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/bridge/host_bridge.h"
#include "voice/follow_read_listener.h"
#include "voice/record_manager.h"
#include "voice_test_support.h"

using namespace voicetest;
namespace bridge = engine::bridge;

namespace {

struct HostCall {
    std::string cls, name, signature;
    bridge::HostArgs args;
    bool found;
    // Equality includes `found`, so one comparison of two lists checks the calls, their order and
    // whether the host had each method.
    bool operator==(const HostCall& o) const {
        return cls == o.cls && name == o.name && signature == o.signature && args == o.args &&
               found == o.found;
    }
};

class RecordManager : public testing::Test {
protected:
    void SetUp() override {
        SKRecordManagerAndroid::resetShared();
        engine::FileUtils::shared().setResourceRoot(resources.path());
        engine::FileUtils::shared().setWritablePath(writable.path());
        bridge::setBackend(host);
        bridge::setCallObserver([this](const std::string& cls, const std::string& name,
                                       const std::string& sig, const bridge::HostArgs& args, bool found) {
            calls.push_back({cls, name, sig, args, found});
        });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        bridge::setCallObserver(nullptr);
        bridge::setBackend(nullptr);
        SKRecordManagerAndroid::resetShared();
        engine::FileUtils::shared().reset();
    }

    LogCapture log;
    TempDir resources, writable;
    std::shared_ptr<bridge::InProcessHost> host = std::make_shared<bridge::InProcessHost>();
    std::vector<HostCall> calls;
};

// The death tests run in a child process, each from a fixture of its own.
class RecordManagerDeathTest : public RecordManager {
protected:
    bool failedCopyIsEmpty(const std::string& tempPath);
};

// Both callbacks write to one list, so a test can check their order as well as their number.
class RecordingListener : public FollowReadListener {
public:
    void clearBusyLocks() override { events.push_back("clear locks"); }
    void changeLionState() override { events.push_back("change state"); }
    std::vector<std::string> events;
};

}  // namespace

// Without an argument the call only looks the manager up, giving null until one has been made.
// With an argument it creates the manager or updates the existing one: true makes needChange()
// false, and false makes it true, on the same instance.
TEST_F(RecordManager, OneInstanceWhoseChangeFollowsTheCompanion) {
    EXPECT_EQ(SKRecordManagerAndroid::shareRecordManager(), nullptr);
    SKRecordManagerAndroid* lion = SKRecordManagerAndroid::shareRecordManager(true);
    EXPECT_FALSE(lion->needChange());
    EXPECT_EQ(SKRecordManagerAndroid::shareRecordManager(), lion);
    EXPECT_EQ(SKRecordManagerAndroid::shareRecordManager(false), lion);
    EXPECT_TRUE(lion->needChange());
}

TEST_F(RecordManager, HostCallsGoToTheirClassesAndAreSilentWhenMissing) {
    int answered = 0;
    auto count = [&](const bridge::HostArgs&) {
        ++answered;
        return false;
    };
    host->registerMethod("com/vantoro/Merrivale/Merrivale", "startRecord", "()V", count);
    host->registerMethod("com/vantoro/Merrivale/RecordManager", "foceExit", "()V", count);
    host->registerMethod("com/vantoro/Merrivale/Merrivale", "playVoice", "(Ljava/lang/String;)V", count);
    SKRecordManagerAndroid* manager = SKRecordManagerAndroid::shareRecordManager(true);
    manager->startRecord();
    manager->foceExit();
    play("/data/out.wav");
    EXPECT_EQ(answered, 3);

    // The observer stays in place when the backend is replaced, so the next three calls join the
    // same list with `found` false.
    bridge::setBackend(std::make_shared<bridge::InProcessHost>());  // a host without these methods
    manager->startRecord();
    manager->foceExit();
    play("/data/out.wav");
    const std::vector<HostCall> expected = {
        {"com/vantoro/Merrivale/Merrivale", "startRecord", "()V", {}, true},
        {"com/vantoro/Merrivale/RecordManager", "foceExit", "()V", {}, true},
        {"com/vantoro/Merrivale/Merrivale",
         "playVoice",
         "(Ljava/lang/String;)V",
         {std::string("/data/out.wav")},
         true},
        {"com/vantoro/Merrivale/Merrivale", "startRecord", "()V", {}, false},
        {"com/vantoro/Merrivale/RecordManager", "foceExit", "()V", {}, false},
        {"com/vantoro/Merrivale/Merrivale",
         "playVoice",
         "(Ljava/lang/String;)V",
         {std::string("/data/out.wav")},
         false},
    };
    EXPECT_EQ(calls, expected);
    // A missing method must leave no trace in the log either.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordManager, CopiesThePackagedSoundByteForByte) {
    const std::string tempPath = writable.file("tempwavfile.wav");
    // The explicit length of 16 keeps the zero bytes, at which the literal would otherwise end
    // after "RIFF". The zero, high and line-break bytes would expose a copy that treats the sound
    // as text, and the whole sound is 70016 bytes long.
    const std::string sound = std::string("RIFF\0\0\0\0WAVE\xff\x80\r\n", 16) + std::string(70000, '\x01');
    writeFile(resources.file("word.wav"), sound);
    writeFile(resources.file("short.wav"), "RIFF");

    EXPECT_EQ(writetempWavSound("word.wav"), tempPath);
    EXPECT_EQ(readFile(tempPath), sound);
    writetempWavSound("short.wav");
    EXPECT_EQ(readFile(tempPath), "RIFF");  // nothing left of the longer copy

    // A missing source gives an empty copy; the package lookup names it in the log.
    EXPECT_EQ(writetempWavSound("absent.wav"), tempPath);
    EXPECT_TRUE(std::filesystem::exists(tempPath));
    EXPECT_EQ(readFile(tempPath), "");
    // A single line for the whole test also shows that the two good copies logged nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.wav"), std::string::npos);
}

TEST_F(RecordManager, CopyThatCannotBeCreatedLeavesNoFile) {
    writeFile(resources.file("word.wav"), "RIFF");
    engine::FileUtils::shared().setWritablePath(writable.file("sub"));
    // Removing the folder after the path is set guarantees it is missing, whether or not setting
    // the path creates it.
    std::filesystem::remove_all(writable.file("sub"));  // the writable folder has gone
    // The path comes back even though no file could be made, so a caller cannot tell success from
    // the return value.
    EXPECT_EQ(writetempWavSound("word.wav"), writable.file("sub/tempwavfile.wav"));
    EXPECT_FALSE(std::filesystem::exists(writable.file("sub")));
}

// Copies a 70000-byte sound over a longer copy while no file may grow past 30000 bytes: true when
// the copy is left empty, not as the start of the sound, and the failure is logged once.
bool RecordManagerDeathTest::failedCopyIsEmpty(const std::string& tempPath) {
    // The old copy has to be written before the limit is set, since its 90000 bytes are over it.
    // Being longer than the new sound, it would also show up if the copy were not emptied.
    writeFile(tempPath, std::string(90000, 'x'));
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with the "File too large" error expected below.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. At 30000 bytes it lets the copy start but not finish.
    rlimit limit{30000, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    writetempWavSound("word.wav");
    std::vector<std::string> lines = log.lines();
    return readFile(tempPath).empty() && lines.size() == 1 &&
           lines[0] == "cannot copy word.wav to " + tempPath + ": File too large";
}

TEST_F(RecordManagerDeathTest, CopyThatFailsMidwayIsLeftEmpty) {
    // 4 bytes of "RIFF" and 69996 more make the 70000-byte sound, well over the limit of 30000.
    writeFile(resources.file("word.wav"), std::string("RIFF") + std::string(69996, '\x02'));
    const std::string tempPath = writable.file("tempwavfile.wav");
    // The exit code carries the result to the parent, which does not see the child's memory. The
    // lowered limit and the ignored signal end with the child and cannot affect other tests.
    EXPECT_EXIT(std::_Exit(failedCopyIsEmpty(tempPath) ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(FollowReadEntryPoints, ReachTheLiveFollowReadLayerOnly) {
    // No live layer: nothing happens.
    setFollowReadListener(nullptr);
    // With no listener set, the check is simply that both calls return.
    audioPlayerDidFinishPlaying();
    audioRecorderDidFinishRecording();

    RecordingListener layer;
    setFollowReadListener(&layer);
    audioPlayerDidFinishPlaying();
    audioRecorderDidFinishRecording();
    // The two entry points make three callbacks between them, and the locks are cleared before any
    // change of state.
    EXPECT_EQ(layer.events, (std::vector<std::string>{"clear locks", "change state", "change state"}));

    // The listener is a local object, so the pointer must be cleared before the test returns. The
    // count staying at 3 shows that later calls no longer reach it.
    setFollowReadListener(nullptr);  // the layer left the stage
    audioPlayerDidFinishPlaying();
    audioRecorderDidFinishRecording();
    EXPECT_EQ(layer.events.size(), 3u);
}
