#include "voice/record_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include <soundtouch/SoundTouch.h>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "voice/voice_change.h"
#include "voice/wav_file.h"

namespace {

const char* const kPlayerClass = "com/vantoro/Merrivale/Merrivale";
const char* const kRecorderClass = "com/vantoro/Merrivale/RecordManager";

// Writes `bytes` over the start of `copy`, then cuts `copy` to that length. The copy is rewritten in
// place rather than truncated or created afresh: ext4 flushes a file truncated to zero when it is
// closed, and creating one costs more than the copy itself.
bool overwrite(int copy, const std::vector<std::uint8_t>& bytes) {
    return (bytes.empty() || writeAt(copy, bytes.data(), bytes.size(), 0)) &&
           cutTo(copy, off_t(bytes.size()));
}

SKRecordManagerAndroid*& sharedInstance() {
    static SKRecordManagerAndroid* instance = nullptr;
    return instance;
}

}  // namespace

SKRecordManagerAndroid* SKRecordManagerAndroid::shareRecordManager(bool lion) {
    SKRecordManagerAndroid*& instance = sharedInstance();
    if (!instance) instance = new SKRecordManagerAndroid;
    instance->setNeedChange(lion);
    return instance;
}

SKRecordManagerAndroid* SKRecordManagerAndroid::shareRecordManager() {
    return sharedInstance();
}

void SKRecordManagerAndroid::resetShared() {
    if (SKRecordManagerAndroid* old = std::exchange(sharedInstance(), nullptr)) old->release();
}

void SKRecordManagerAndroid::mackChangeSound(const std::string& name) {
    std::string outputPath = engine::FileUtils::shared().writablePath() + "tempoutputwavfile.wav";
    try {
        std::string inputPath = writetempWavSound(name);
        soundtouch::SoundTouch processor;
        changeVoiceFile(inputPath, outputPath, needChange_ ? 8.0 : 1.0, processor);
    } catch (const std::exception& error) {
        engine::log("!!!!!!change vois error: %s\n", error.what());
    }
    play(outputPath);
}

void SKRecordManagerAndroid::startRecord() {
    engine::bridge::callStaticVoid(kPlayerClass, "startRecord", "()V");
}

void SKRecordManagerAndroid::foceExit() {
    engine::bridge::callStaticVoid(kRecorderClass, "foceExit", "()V");
}

std::string writetempWavSound(const std::string& name) {
    engine::FileUtils& files = engine::FileUtils::shared();
    std::string path = files.writablePath() + "tempwavfile.wav";
    // The packaged word comes as bytes (from a folder or an archive); a missing one is reported there.
    std::vector<std::uint8_t> sound = files.getFileData(name);
    FileDescriptor copy(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!copy) return path;
    if (!overwrite(copy.get(), sound)) {
        // A partial copy would be changed and played as half a word; an empty one fails the change.
        engine::log("cannot copy %s to %s: %s", name.c_str(), path.c_str(), std::strerror(errno));
        (void)ftruncate(copy.get(), 0);
    }
    return path;
}

void play(const std::string& path) {
    engine::bridge::callStaticVoid(kPlayerClass, "playVoice", "(Ljava/lang/String;)V", {path});
}
