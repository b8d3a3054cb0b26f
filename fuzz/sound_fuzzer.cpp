// Feeds arbitrary bytes to the mixer's decoding: the file opened as a stream and read to its end
// in small blocks (rewound once, as a looping track is), then decoded whole and resampled to the
// mix's rate, as an effect is.
// Run: build/fuzz/fuzz/fuzz_sound -dict=fuzz/sound.dict CORPUS_DIR fuzz/seeds/sound
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/audio/sound_stream.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::setLogToStderr(false);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::string error;
    if (std::unique_ptr<engine::SoundStream> stream = engine::SoundStream::open(bytes, error)) {
        std::vector<std::int16_t> block(333 * 2);
        for (int pass = 0; pass < 2; ++pass) {
            while (stream->read(block.data(), 333) > 0) {
            }
            if (!stream->rewind()) break;
        }
    }
    std::vector<std::int16_t> samples;
    bool truncated = false;
    engine::decodeSound(*bytes, 48000, samples, error, truncated);
    return 0;
}
