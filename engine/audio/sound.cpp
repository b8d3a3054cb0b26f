/*
 * Keeps loaded sounds, counts their bytes in one atomic total for the process, and decodes effect
 * files whole. Decoding pulls blocks from a stream through a resampler, stops at the size bound
 * and widens mono at the end. The setters store the data before the release store of the state, so
 * a thread that sees ready also sees the data.
 */
#include "engine/audio/sound.h"

#include "engine/audio/resampler.h"
#include "engine/audio/sound_stream.h"

namespace engine {
namespace {

std::atomic<std::size_t> bytesHeld{0};

}  // namespace

std::size_t soundBytesHeld() {
    return bytesHeld.load();
}

Sound::~Sound() {
    bytesHeld -= samples_.size() * sizeof(std::int16_t);
}

// Meant to run once per sound: the total grows by the full new size, and the destructor takes off
// what is held then.
void Sound::setSamples(std::vector<std::int16_t> samples) {
    samples_ = std::move(samples);
    bytesHeld += samples_.size() * sizeof(std::int16_t);
    state_.store(State::ready, std::memory_order_release);
}

MusicTrack::~MusicTrack() {
    if (bytes_) bytesHeld -= bytes_->size();
}

void MusicTrack::setBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    bytesHeld += bytes->size();
    bytes_ = std::move(bytes);
    state_.store(State::ready, std::memory_order_release);
}

void monoToStereo(std::vector<std::int16_t>& samples) {
    std::size_t frames = samples.size();
    samples.resize(frames * 2);
    // Runs backwards so no sample is overwritten before it is read: of three, sample 2 fills 4 and
    // 5, then 1 fills 2 and 3.
    for (std::size_t i = frames; i-- > 0;) samples[2 * i] = samples[2 * i + 1] = samples[i];
}

bool decodeSound(std::vector<std::uint8_t> bytes, int rate, std::vector<std::int16_t>& out,
                 std::string& error, bool& truncated) {
    truncated = false;
    std::unique_ptr<SoundStream> stream =
        SoundStream::open(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), error);
    if (!stream) return false;
    const std::size_t channels = static_cast<std::size_t>(stream->channels());
    // The bound is 8388608 frames, counted in samples before widening, so mono stops at half the
    // samples of stereo.
    const std::size_t most = kMostEffectBytes / sizeof(std::int16_t) / kMixChannels * channels;
    Resampler resampler(stream->channels(), stream->sampleRate(), rate);
    std::vector<std::int16_t> block(4096 * channels);
    out.clear();
    for (std::size_t frames; (frames = stream->read(block.data(), 4096)) > 0;) {
        resampler.process(block.data(), frames, out);
        if (out.size() >= most) {
            truncated = true;
            break;
        }
    }
    if (!truncated) resampler.flush(out);
    out.resize(std::min(out.size(), most));
    if (channels == 1) monoToStereo(out);
    out.shrink_to_fit();
    return true;
}

}  // namespace engine
