#include "voice/voice_change.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/base/log.h"
#include "voice/wav_file.h"

namespace {

constexpr int kBlockValues = 2048;
// SoundTouch's multi-channel filter handles fewer than 16 channels.
constexpr unsigned kMaxChannels = 15;

// This SoundTouch build works on floats; the files hold 16-bit values.
void toFloats(const std::int16_t* values, float* floats, int count) {
    for (int i = 0; i < count; ++i) floats[i] = float(values[i]) * (1.0f / 32768.0f);
}

// Each float becomes the nearest 16-bit value, clamped to the 16-bit range (NaN to full scale).
// The clamp works on the bits (the magnitude of an IEEE float orders like an integer), so the loop
// has no floating-point comparison and the compiler turns it into vector instructions.
void toValues(const float* floats, std::int16_t* values, int count) {
    constexpr std::uint32_t kSignBit = 0x80000000u, kOne = 0x3F800000u;  // the bits of 1.0f
    for (int i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &floats[i], sizeof bits);
        bits = (bits & kSignBit) | std::min(bits & ~kSignBit, kOne);
        float clamped;
        std::memcpy(&clamped, &bits, sizeof clamped);
        int rounded = int(clamped * 32768.0f + 32768.5f) - 32768;  // positive before truncation
        values[i] = std::int16_t(std::min(rounded, 32767));
    }
}

// Moves every ready frame from the processor to the output.
void drain(soundtouch::SoundTouch& processor, WavOutFile& output, unsigned channels, float* floats,
           std::int16_t* values) {
    unsigned frames;
    while ((frames = processor.receiveSamples(floats, kBlockValues / channels)) != 0) {
        int count = int(frames * channels);
        toValues(floats, values, count);
        output.write(values, count);
    }
}

// Opens a file for the change (`open` gives it). The output is rewritten in place, so when it cannot
// be, the previous change's output is removed first: the host would play the last word again.
template <class Open>
auto removingOutputOnFailure(const std::string& outputPath, Open open) -> decltype(open()) {
    try {
        return open();
    } catch (const std::runtime_error&) {
        unlink(outputPath.c_str());
        throw;
    }
}

}  // namespace

void setUpVoiceChange(soundtouch::SoundTouch& processor, unsigned sampleRate, unsigned channels,
                      double semitones) {
    if (channels < 1 || channels > kMaxChannels) {
        throw std::runtime_error("Error: can't change a sound of " + std::to_string(channels) + " channels");
    }
    processor.setSampleRate(sampleRate);
    processor.setChannels(channels);
    processor.setTempoChange(1.0);
    processor.setPitchSemiTones(semitones);
    processor.setRateChange(1.0);
    processor.setSetting(SETTING_USE_QUICKSEEK, 0);
    processor.setSetting(SETTING_USE_AA_FILTER, 1);
    processor.setSetting(SETTING_AA_FILTER_LENGTH, 32);
    processor.setSetting(SETTING_SEQUENCE_MS, 40);
    processor.setSetting(SETTING_SEEKWINDOW_MS, 16);
    processor.setSetting(SETTING_OVERLAP_MS, 8);
}

void changeVoiceFile(const std::string& inputPath, const std::string& outputPath, double semitones,
                     soundtouch::SoundTouch& processor) {
    engine::log("<<<<<<<<<<<<<<<Open input & output files");
    WavInFile input = removingOutputOnFailure(outputPath, [&] { return WavInFile(inputPath); });
    unsigned bits = input.getNumBits();
    unsigned sampleRate = input.getSampleRate();
    unsigned channels = input.getNumChannels();
    WavOutFile output = removingOutputOnFailure(
        outputPath, [&] { return WavOutFile(outputPath, int(sampleRate), int(bits), int(channels)); });

    engine::log("<<<<<<<<<<<<<<<<Setup the object for processing the sound simplerate:%d \t channels:%d",
                int(sampleRate), int(channels));
    setUpVoiceChange(processor, sampleRate, channels, semitones);

    std::int16_t values[kBlockValues];
    float floats[kBlockValues];
    while (!input.eof()) {
        int count = input.read(values, kBlockValues);
        toFloats(values, floats, count);
        processor.putSamples(floats, unsigned(count) / channels);
        drain(processor, output, channels, floats, values);
    }
    processor.flush();
    drain(processor, output, channels, floats, values);
}
