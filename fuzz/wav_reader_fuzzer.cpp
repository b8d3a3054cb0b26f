// Feeds arbitrary bytes to the WAV reader as a file and reads every sample in each of its three
// forms; then writes the same bytes, taken as floats, through the writer's clamping conversions.
// Run: build/fuzz/fuzz/fuzz_wav_reader -dict=fuzz/wav.dict CORPUS_DIR fuzz/seeds/wav_reader
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "voice/wav_file.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = "/tmp/merrivale-wav-fuzz-" + std::to_string(getpid()) + ".wav";
    return path;
}

// Reads the whole file `count` values at a time in one form; a read never returns more than asked.
template <class Sample>
void readAll(int count) {
    std::vector<Sample> buffer(static_cast<std::size_t>(count));
    try {
        WavInFile in(scratchPath());
        (void)in.getSampleRate();
        (void)in.getNumChannels();
        while (!in.eof()) {
            int got = in.read(buffer.data(), count);
            if (got < 0 || got > count) std::abort();
        }
    } catch (const std::runtime_error&) {
    }
}

void writeAsFloats(const std::uint8_t* data, std::size_t size) {
    static const int kDepths[] = {8, 16, 24, 32};
    std::vector<float> floats(size / sizeof(float));
    if (!floats.empty()) std::memcpy(floats.data(), data, floats.size() * sizeof(float));
    try {
        WavOutFile out("/dev/null", 8000, kDepths[size % 4], 1);
        out.write(floats.data(), int(floats.size()));
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    int count = 1 + int(size % 1500);  // read sizes vary with the input
    readAll<std::int16_t>(count);
    readAll<std::uint8_t>(count);
    readAll<float>(count);
    writeAsFloats(data, size);
    return 0;
}
