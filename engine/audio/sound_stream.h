#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A packaged sound read a block at a time from its file's bytes: PCM WAV (8, 16, 24 or 32-bit
// integer, 32 or 64-bit float; mono or stereo) or MP3. Frames come out as interleaved 16-bit samples
// at the file's own rate and channel count. The bytes are outside input: every length is checked
// against them, and anything else (another format, a broken header) is refused when opening.
class SoundStream {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The stream of a file's bytes; null, with the reason in `error`, when they are not a sound
    // this can play.
    static std::unique_ptr<SoundStream> open(Bytes bytes, std::string& error);
    virtual ~SoundStream() = default;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Decodes up to `frames` frames into `out` (room for frames × channels() samples); the frames
    // written, 0 at the end of the sound. A fault inside the data ends the sound there.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
    // Back to the first frame; false when the stream cannot start again.
    virtual bool rewind() = 0;

protected:
    int sampleRate_ = 0;
    int channels_ = 0;
};

}  // namespace engine
