/*
 * Renders a mixer's output frame by frame on a worker thread, driven by two counters:
 * advanceFrame() raises the frames asked for, work() raises the frames done, and wait() blocks
 * until they meet. The mutex guards only the counters and the stop flag. The sample buffer, the
 * file and its length belong to the worker while frames are outstanding, so other code touches
 * them only after wait() or after the thread is joined.
 */
#include "engine/audio/audio_capture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"

namespace engine {
namespace {

// Writes the lowest `bytes` bytes of the value, least significant first, and moves the pointer
// past them: 44100 in 4 bytes becomes 44 AC 00 00.
void put(std::uint8_t*& at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<std::uint8_t>(value >> (8 * i));
}

// The 44-byte header of a 16-bit stereo PCM WAV file holding `frames` frames.
std::vector<std::uint8_t> wavHeader(int rate, std::uint64_t frames) {
    // A frame is 4 bytes, two channels of 2 bytes. The cap leaves room for the 36 added below,
    // which would otherwise wrap in 32 bits. One second at 44100 Hz gives 176400 here and 176436
    // in the RIFF size.
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(frames * 4, 0xFFFFFFFFu - 36));
    std::vector<std::uint8_t> header(44);
    std::uint8_t* at = header.data();
    std::memcpy(at, "RIFF", 4), at += 4;
    put(at, 36 + dataBytes, 4);
    std::memcpy(at, "WAVEfmt ", 8), at += 8;
    put(at, 16, 4);
    put(at, 1, 2);  // PCM
    put(at, kMixChannels, 2);
    put(at, static_cast<std::uint32_t>(rate), 4);
    put(at, static_cast<std::uint32_t>(rate) * 4, 4);
    put(at, 4, 2);
    put(at, 16, 2);
    std::memcpy(at, "data", 4), at += 4;
    put(at, dataBytes, 4);
    return header;
}

}  // namespace

// The thread starts inside the initializer list; thread_ is the last member declared, so the
// others are already set when work() first reads them.
AudioCapture::AudioCapture(std::shared_ptr<Mixer> mixer, double frameSeconds)
    : mixer_(std::move(mixer)), frameSeconds_(frameSeconds), thread_([this] { work(); }) {}

AudioCapture::~AudioCapture() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // The worker leaves only once every frame asked for is rendered, so joining it first lets
    // finishFile() write the final length.
    wake_.notify_all();
    thread_.join();
    finishFile();
}

bool AudioCapture::writeTo(const std::string& path) {
    // With the worker idle, the file members can change without the mutex; a file already being
    // written is completed first.
    wait();
    finishFile();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        log("audio: cannot write the mix to %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    fileFrames_ = 0;
    // A header for zero frames holds the place until finishFile() seeks back and overwrites it
    // with the real length.
    std::vector<std::uint8_t> header = wavHeader(mixer_->sampleRate(), 0);
    std::fwrite(header.data(), 1, header.size(), file_);
    return true;
}

void AudioCapture::finishFile() {
    if (!file_) return;
    std::vector<std::uint8_t> header = wavHeader(mixer_->sampleRate(), fileFrames_);
    bool written = std::fseek(file_, 0, SEEK_SET) == 0 &&
                   std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    if (std::fclose(file_) != 0 || !written) log("audio: the mix written to %s is incomplete", path_.c_str());
    file_ = nullptr;
}

std::uint64_t AudioCapture::firstFrameOf(std::uint64_t gameFrame) const {
    // Rounding the running position, not each frame's share, keeps errors from adding up. At 16000
    // Hz and 60 frames a second the starts are 0, 267, 533 and 800, so the frames get 267, 266 and
    // 267 samples.
    return static_cast<std::uint64_t>(
        std::llround(static_cast<double>(gameFrame) * frameSeconds_ * mixer_->sampleRate()));
}

void AudioCapture::advanceFrame() {
    // The mark must be in place before the worker can see the new frame, or its render would run
    // without this frame's commands.
    mixer_->markCommands();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++framesAsked_;
    }
    wake_.notify_all();
}

void AudioCapture::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return framesDone_ == framesAsked_; });
}

void AudioCapture::work() {
    for (;;) {
        std::uint64_t frame;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || framesDone_ < framesAsked_; });
            if (framesDone_ == framesAsked_) return;  // stopping, nothing left
            frame = framesDone_;
        }
        std::size_t count = static_cast<std::size_t>(firstFrameOf(frame + 1) - firstFrameOf(frame));
        block_.resize(count * kMixChannels);
        mixer_->render(block_.data(), count);
        rendered_ += count;
        if (keep_) samples_.insert(samples_.end(), block_.begin(), block_.end());
        if (file_) {
            // Little-endian samples, as every machine the game runs on stores them.
            if (std::fwrite(block_.data(), sizeof(std::int16_t), block_.size(), file_) != block_.size()) {
                log("audio: cannot write the mix to %s: %s", path_.c_str(), std::strerror(errno));
                std::fclose(file_);
                file_ = nullptr;
            }
            fileFrames_ += count;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted only after the samples are stored and written, since wait() takes this count
            // as proof that both are done.
            ++framesDone_;
        }
        done_.notify_all();
    }
}

}  // namespace engine
