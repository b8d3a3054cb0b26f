#include "voice/record_manager.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include <soundtouch/SoundTouch.h>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "voice/voice_change.h"

namespace {

const char* const kPlayerClass = "com/vantoro/Merrivale/Merrivale";
const char* const kRecorderClass = "com/vantoro/Merrivale/RecordManager";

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

SKRecordManagerAndroid* SKRecordManagerAndroid::shareRecordManager() { return sharedInstance(); }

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

void SKRecordManagerAndroid::startRecord() { engine::bridge::callStaticVoid(kPlayerClass, "startRecord", "()V"); }

void SKRecordManagerAndroid::foceExit() { engine::bridge::callStaticVoid(kRecorderClass, "foceExit", "()V"); }

std::string writetempWavSound(const std::string& name) {
    engine::FileUtils& files = engine::FileUtils::shared();
    std::vector<std::uint8_t> data = files.getFileData(name);
    std::string path = files.writablePath() + "tempwavfile.wav";
    if (std::FILE* copy = std::fopen(path.c_str(), "wb+")) {
        if (!data.empty()) std::fwrite(data.data(), 1, data.size(), copy);
        std::fclose(copy);
    }
    return path;
}

void play(const std::string& path) {
    engine::bridge::callStaticVoid(kPlayerClass, "playVoice", "(Ljava/lang/String;)V", {path});
}
