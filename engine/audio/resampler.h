#pragma once

#include <cstdint>
#include <vector>

struct SpeexResamplerState_;

namespace engine {

// Converts interleaved 16-bit frames from one rate to another with speexdsp's resampler (quality
// 5: images of the source band sit about 93 dB down, at some 250 times real time for stereo on
// one desktop core). Output is aligned with the input: the filter's delay is skipped at the start
// and flushed at the end, so a sound keeps its length and a voice starts on the sample it is
// played. Equal rates copy.
class Resampler {
public:
    Resampler(int channels, int fromRate, int toRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Appends to `out` what `frames` frames of `in` become.
    void process(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out);
    // Appends the frames still inside the filter (the end of the sound).
    void flush(std::vector<std::int16_t>& out);

private:
    int channels_;
    SpeexResamplerState_* state_ = nullptr;
};

}  // namespace engine
