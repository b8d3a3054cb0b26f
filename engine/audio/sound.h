#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The mixer's output: interleaved stereo 16-bit frames.
constexpr int kMixChannels = 2;

// Bytes the sounds hold now (decoded effects and music files), over every mixer in the process.
std::size_t soundBytesHeld();

// One effect decoded whole, filled once by a worker thread and then only read: stereo frames at
// its mixer's rate. Until it is ready (or has failed) a voice playing it waits.
class Sound {
public:
    enum class State { pending, ready, failed };

    explicit Sound(std::string name) : name_(std::move(name)) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& name() const { return name_; }
    State state() const { return state_.load(std::memory_order_acquire); }
    // Valid once ready.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size() / kMixChannels; }

    // The worker's half: the samples, or the failure.
    void setSamples(std::vector<std::int16_t> samples);
    void setFailed() { state_.store(State::failed, std::memory_order_release); }

private:
    std::string name_;
    std::atomic<State> state_{State::pending};
    std::vector<std::int16_t> samples_;
};

// A music file kept as its bytes, decoded while it plays. Filled once by a worker, as a Sound is.
class MusicTrack {
public:
    using State = Sound::State;

    explicit MusicTrack(std::string name) : name_(std::move(name)) {}
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    const std::string& name() const { return name_; }
    State state() const { return state_.load(std::memory_order_acquire); }
    const std::shared_ptr<const std::vector<std::uint8_t>>& bytes() const { return bytes_; }

    void setBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    void setFailed() { state_.store(State::failed, std::memory_order_release); }

private:
    std::string name_;
    std::atomic<State> state_{State::pending};
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// The longest effect decoded whole: about three minutes at 48 kHz. A longer one is cut there.
constexpr std::size_t kMostEffectBytes = std::size_t{32} << 20;

// Decodes a sound file's bytes whole into stereo frames at `rate`; false, with the reason in
// `error`, when they are not a sound this plays. `truncated` tells that it was cut at the bound.
bool decodeSound(std::vector<std::uint8_t> bytes, int rate, std::vector<std::int16_t>& out,
                 std::string& error, bool& truncated);

// Widens mono samples, in place, to stereo frames of the same sample on both sides.
void monoToStereo(std::vector<std::int16_t>& samples);

}  // namespace engine
