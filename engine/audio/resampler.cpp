/*
 * Feeds interleaved 16-bit frames through a speexdsp resampler and appends the result to the
 * caller's vector. With no state, as for equal rates, the samples are copied unchanged. The filter
 * keeps its history between calls, so a sound can come in blocks of any size, in order. The flush
 * comes last, because it pushes silence through the same path.
 */
#include "engine/audio/resampler.h"

#include <speex/speex_resampler.h>

#include <algorithm>

namespace engine {

Resampler::Resampler(int channels, int fromRate, int toRate) : channels_(channels) {
    if (fromRate == toRate) return;
    int error = 0;
    state_ = speex_resampler_init(static_cast<spx_uint32_t>(channels), static_cast<spx_uint32_t>(fromRate),
                                  static_cast<spx_uint32_t>(toRate), 5, &error);
    if (state_) speex_resampler_skip_zeros(state_);
}

Resampler::~Resampler() {
    if (state_) speex_resampler_destroy(state_);
}

void Resampler::process(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    if (!state_) {
        out.insert(out.end(), in, in + frames * channels);
        return;
    }
    spx_uint32_t num = 0, den = 0;
    speex_resampler_get_ratio(state_, &num, &den);
    while (frames > 0) {
        spx_uint32_t inFrames = static_cast<spx_uint32_t>(std::min<std::size_t>(frames, 4096));
        // The ratio is input rate over output rate: from 22050 to 44100 Hz it is 1/2, so 4096
        // frames get room for 8192 plus 16.
        spx_uint32_t room = static_cast<spx_uint32_t>(static_cast<std::uint64_t>(inFrames) * den / num + 16);
        std::size_t at = out.size();
        out.resize(at + room * channels);
        spx_uint32_t outFrames = room;
        speex_resampler_process_interleaved_int(state_, in, &inFrames, out.data() + at, &outFrames);
        // The call has overwritten both counts with the frames taken and made, so unused room is
        // trimmed here.
        out.resize(at + outFrames * channels);
        if (inFrames == 0 && outFrames == 0) break;  // cannot happen with room to spare; never spins
        in += inFrames * channels;
        frames -= inFrames;
    }
}

void Resampler::flush(std::vector<std::int16_t>& out) {
    if (!state_) return;
    std::vector<std::int16_t> zeros(static_cast<std::size_t>(speex_resampler_get_input_latency(state_)) *
                                    static_cast<std::size_t>(channels_));
    process(zeros.data(), zeros.size() / static_cast<std::size_t>(channels_), out);
}

}  // namespace engine
