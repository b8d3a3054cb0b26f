#include "voice/record_manager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

// Both files are rewritten on every change. The old one is unlinked rather than truncated: ext4
// flushes a truncated file to disk when it is closed again, which would block the drawing thread
// longer than the copy itself (and a file the host still reads stays whole).
void discardOldFile(const std::string& path) {
    unlink(path.c_str());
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
        discardOldFile(outputPath);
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
    WavStream source(std::fopen(files.fullPathForFilename(name).c_str(), "rb"));
    if (!source) engine::reportMissingAsset("file", name);
    discardOldFile(path);
    WavStream copy(std::fopen(path.c_str(), "wb+"));
    if (!source || !copy) return path;
    // Streamed through one small buffer: no allocation the size of the sound.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kCopyBufferSize]);
    std::size_t got;
    while ((got = std::fread(buffer.get(), 1, kCopyBufferSize, source.get())) > 0) {
        if (std::fwrite(buffer.get(), 1, got, copy.get()) != got) break;
    }
    return path;
}

void play(const std::string& path) {
    engine::bridge::callStaticVoid(kPlayerClass, "playVoice", "(Ljava/lang/String;)V", {path});
}
