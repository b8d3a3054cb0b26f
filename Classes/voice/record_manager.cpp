#include "voice/record_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include <soundtouch/SoundTouch.h>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "voice/voice_change.h"
#include "voice/wav_file.h"

namespace {

const char* const kPlayerClass = "com/vantoro/Merrivale/Merrivale";
const char* const kRecorderClass = "com/vantoro/Merrivale/RecordManager";
constexpr std::size_t kCopyBufferSize = 64 * 1024;

// Copies everything `source` holds over the start of `copy`, then cuts `copy` to that length. The
// copy is rewritten in place rather than truncated or created afresh: ext4 flushes a file truncated
// to zero when it is closed, and creating one costs more than the copy itself.
bool copyFile(int source, int copy) {
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kCopyBufferSize]);
    off_t copied = 0;
    for (;;) {
        ssize_t got = read(source, buffer.get(), kCopyBufferSize);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!writeAt(copy, buffer.get(), std::size_t(got), copied)) return false;
        copied += got;
    }
    return cutTo(copy, copied);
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
    FileDescriptor source(open(files.fullPathForFilename(name).c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) engine::reportMissingAsset("file", name);
    FileDescriptor copy(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!copy) return path;
    if (!source) {
        (void)cutTo(copy.get(), 0);
    } else if (!copyFile(source.get(), copy.get())) {
        // A partial copy would be changed and played as half a word; an empty one fails the change.
        engine::log("cannot copy %s to %s: %s", name.c_str(), path.c_str(), std::strerror(errno));
        (void)ftruncate(copy.get(), 0);
    }
    return path;
}

void play(const std::string& path) {
    engine::bridge::callStaticVoid(kPlayerClass, "playVoice", "(Ljava/lang/String;)V", {path});
}
