/*
 * Turns a sound file's bytes into 16-bit frames, choosing the decoder by the first bytes of the
 * data. The WAV side walks the chunks once on opening, then converts samples straight from the
 * shared bytes. The MP3 side feeds libmpg123 piece by piece and decodes until the format is known.
 * Both settle the rate and channel count before the stream is handed out, and reading relies on
 * these staying fixed. Rewinding resets a position for WAV, but builds a new decoder for MP3.
 */
#include "engine/audio/sound_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>
#include <utility>

namespace engine {
namespace {

// Rates outside this range are not sounds anyone made for a game.
constexpr std::uint32_t kLowestRate = 4000;
constexpr std::uint32_t kHighestRate = 192000;

// Starts at the highest byte and shifts down to the lowest: the bytes 44 AC (hex) give 0xAC44,
// which is 44100.
std::uint32_t readLE(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// Clamps before rounding so the cast stays in range: 0.5 gives 16384, while 1.0 scales to 32768
// and is held at 32767.
std::int16_t saturate(double sample) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample * 32768.0, -32768.0, 32767.0)));
}

// PCM samples straight from the data chunk.
class WavStream : public SoundStream {
public:
    enum class Encoding { integer, floating };

    static std::unique_ptr<SoundStream> open(Bytes bytes, std::string& error) {
        const std::vector<std::uint8_t>& b = *bytes;
        if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
            std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
            error = "not a RIFF WAVE file";
            return nullptr;
        }
        std::unique_ptr<WavStream> wav(new WavStream(bytes));
        bool haveFormat = false;
        // Chunks follow one another, each padded to an even length; a length running past the
        // file is cut to it (a recording stopped early), never trusted.
        for (std::size_t at = 12; at + 8 <= b.size();) {
            const std::uint8_t* chunk = b.data() + at;
            // The loop condition guarantees eight header bytes, so the subtraction cannot wrap. In
            // a 100-byte file, a chunk at 36 that claims 1000 bytes is cut to 56.
            std::size_t length = std::min<std::size_t>(readLE(chunk + 4, 4), b.size() - at - 8);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                if (!wav->readFormat(chunk + 8, length, error)) return nullptr;
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // The frame size comes from the format chunk, so without one the data could not be
                // divided into frames.
                if (!haveFormat) {
                    error = "the data chunk comes before the format";
                    return nullptr;
                }
                wav->data_ = at + 8;
                // A partial frame at the end is dropped: 1003 bytes of 4-byte frames make 250
                // frames.
                wav->frames_ = length / wav->frameBytes();
                return wav;
            }
            // Skips the header, the content and the pad byte: a chunk of length 5 moves on by 14.
            at += 8 + length + (length & 1);
        }
        error = haveFormat ? "no data chunk" : "no format chunk";
        return nullptr;
    }

    std::size_t read(std::int16_t* out, std::size_t frames) override {
        // The position never passes the frame count, so this cannot wrap, and at the end it yields
        // 0.
        std::size_t count = std::min(frames, frames_ - position_);
        const std::uint8_t* p = bytes_->data() + data_ + position_ * frameBytes();
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(channels_); ++i, p += sampleBytes_)
            out[i] = sample(p);
        position_ += count;
        return count;
    }

    bool rewind() override {
        position_ = 0;
        return true;
    }

private:
    explicit WavStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    std::size_t frameBytes() const { return static_cast<std::size_t>(sampleBytes_) * channels_; }

    bool readFormat(const std::uint8_t* f, std::size_t length, std::string& error) {
        if (length < 16) {
            error = "the format chunk is too short";
            return false;
        }
        std::uint32_t tag = readLE(f, 2);
        std::uint32_t channels = readLE(f + 2, 2);
        std::uint32_t rate = readLE(f + 4, 4);
        std::uint32_t bits = readLE(f + 14, 2);
        // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
        if (tag == 0xFFFE && length >= 26) tag = readLE(f + 24, 2);
        // These pairs are what the sample conversion handles: whole-byte integers of one to four
        // bytes, and floats of four or eight. Accepting another width here needs a matching case
        // there.
        if (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
            encoding_ = Encoding::integer;
        } else if (tag == 3 && (bits == 32 || bits == 64)) {
            encoding_ = Encoding::floating;
        } else {
            error = "format " + std::to_string(tag) + " with " + std::to_string(bits) +
                    "-bit samples is not PCM this plays";
            return false;
        }
        // Refusing zero channels also keeps the frame size above zero, which the division by it in
        // the chunk walk depends on.
        if (channels < 1 || channels > 2 || rate < kLowestRate || rate > kHighestRate) {
            error = std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
            return false;
        }
        channels_ = static_cast<int>(channels);
        sampleRate_ = static_cast<int>(rate);
        sampleBytes_ = static_cast<int>(bits / 8);
        return true;
    }

    std::int16_t sample(const std::uint8_t* p) const {
        if (encoding_ == Encoding::floating) {
            double value;
            if (sampleBytes_ == 4) {
                float f;
                std::memcpy(&f, p, 4);  // little-endian, as every device the game runs on
                value = f;
            } else {
                std::memcpy(&value, p, 8);
            }
            // A NaN or an infinity becomes silence, since rounding it to an integer would have no
            // meaningful result.
            return std::isfinite(value) ? saturate(value) : 0;
        }
        switch (sampleBytes_) {
            case 1:
                // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and
                // 255 becomes 32512.
                return static_cast<std::int16_t>((p[0] - 128) * 256);
            case 2:
                return static_cast<std::int16_t>(readLE(p, 2));
            default:
                // Little-endian order puts the top bytes last, so a 24-bit sample is read from its
                // second byte on and its lowest byte is dropped without rounding.
                return static_cast<std::int16_t>(readLE(p + sampleBytes_ - 2, 2));  // the top 16 bits
        }
    }

    Bytes bytes_;
    Encoding encoding_ = Encoding::integer;
    int sampleBytes_ = 2;
    // A byte offset into the file, while the two counters below it are in frames.
    std::size_t data_ = 0;
    std::size_t frames_ = 0;
    std::size_t position_ = 0;
};

// MP3 through libmpg123's feed interface: the file's bytes are handed over a piece at a time from
// memory, so nothing is opened by path. The first frame is decoded on opening, to know the format.
class MpegStream : public SoundStream {
public:
    static std::unique_ptr<SoundStream> open(Bytes bytes, std::string& error) {
        static std::once_flag initialised;
        // Streams may be opened from several threads, so the library's set-up is run once under
        // this flag.
        std::call_once(initialised, [] { mpg123_init(); });
        std::unique_ptr<MpegStream> mpeg(new MpegStream(std::move(bytes)));
        if (!mpeg->start(error)) return nullptr;
        return mpeg;
    }

    ~MpegStream() override { close(); }

    std::size_t read(std::int16_t* out, std::size_t frames) override {
        std::size_t want = frames * static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
        std::size_t got = 0;
        auto* into = reinterpret_cast<unsigned char*>(out);
        // Loops because one call may give part of the block, or nothing but a status. Bytes
        // delivered along with a status still count, so they are added before the result is looked
        // at. After a failed rewind the handle is null and the read returns 0.
        while (got < want && handle_) {
            std::size_t done = 0;
            int result = mpg123_read(handle_, into + got, want - got, &done);
            got += done;
            if (result == MPG123_NEED_MORE) {
                if (!feed()) break;
            } else if (result == MPG123_NEW_FORMAT) {
                if (!sameFormat()) break;  // a rate change mid-file: the sound ends there
            } else if (result != MPG123_OK) {
                break;
            }
        }
        return got / (static_cast<std::size_t>(channels_) * sizeof(std::int16_t));
    }

    // Drops the decoder and starts a new one from the first byte. The rate and channels from the
    // first opening are kept, so the new start is checked against them.
    bool rewind() override {
        std::string ignored;
        close();
        return start(ignored);
    }

private:
    explicit MpegStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    static constexpr std::size_t kFeed = 16384;

    bool start(std::string& error) {
        fed_ = 0;
        int result = MPG123_OK;
        handle_ = mpg123_new(nullptr, &result);
        if (!handle_) {
            error = mpg123_plain_strerror(result);
            return false;
        }
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        // Garbage is not searched for long for something that looks like a frame.
        mpg123_param(handle_, MPG123_RESYNC_LIMIT, 4096, 0);
        // Clears the accepted formats and then allows just signed 16-bit at the listed rates. The
        // read function writes straight into 16-bit samples and sizes its request by that, so
        // another encoding must not get through.
        mpg123_format_none(handle_);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_feed(handle_) != MPG123_OK) {
            error = mpg123_strerror(handle_);
            close();
            return false;
        }
        // Decodes until the format is known; libmpg123 tells it before it gives any sample.
        unsigned char first[4608];
        for (;;) {
            std::size_t done = 0;
            result = mpg123_read(handle_, first, sizeof first, &done);
            if (result == MPG123_NEW_FORMAT) break;
            if (result == MPG123_NEED_MORE && feed()) continue;
            // The message is taken before closing, because the handle that holds it is deleted
            // there.
            error = result == MPG123_NEED_MORE ? "no MPEG audio frame in the file" : mpg123_strerror(handle_);
            close();
            return false;
        }
        // A rate of zero marks the first opening, which records the format. Later starts must
        // match it, as callers may have sized buffers and a resampler from it.
        if (sampleRate_ == 0) {
            std::tie(sampleRate_, channels_) = format();
        } else if (!sameFormat()) {  // starting again, as a loop does
            error = "the format changed";
            close();
            return false;
        }
        return true;
    }

    bool feed() {
        if (fed_ >= bytes_->size()) return false;
        // A 40000-byte file goes over as 16384, 16384 and 7232 bytes; the next call returns false,
        // which ends the sound.
        std::size_t n = std::min(kFeed, bytes_->size() - fed_);
        if (mpg123_feed(handle_, bytes_->data() + fed_, n) != MPG123_OK) return false;
        fed_ += n;
        return true;
    }

    // The rate and channels libmpg123 decodes to now.
    std::pair<int, int> format() const {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle_, &rate, &channels, &encoding);
        return {static_cast<int>(rate), channels};
    }
    bool sameFormat() const { return format() == std::pair<int, int>(sampleRate_, channels_); }

    void close() {
        if (handle_) mpg123_delete(handle_);
        // Cleared so that the destructor, running after a failed start, does not delete the handle
        // twice.
        handle_ = nullptr;
    }

    Bytes bytes_;
    mpg123_handle* handle_ = nullptr;
    std::size_t fed_ = 0;
};

// An MP3 file starts with an ID3v2 tag or with a frame's sync word.
bool looksLikeMpeg(const std::vector<std::uint8_t>& b) {
    if (b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) return true;
    // The sync word is eleven set bits: a full first byte and the top three of the second, so FF
    // FB passes.
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

}  // namespace

std::unique_ptr<SoundStream> SoundStream::open(Bytes bytes, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "the file is empty";
        return nullptr;
    }
    // A file that begins with RIFF but fails as WAV is refused with that reason and not tried as
    // MP3.
    if (bytes->size() >= 4 && std::memcmp(bytes->data(), "RIFF", 4) == 0)
        return WavStream::open(bytes, error);
    if (looksLikeMpeg(*bytes)) return MpegStream::open(bytes, error);
    error = "neither a WAV nor an MP3 file";
    return nullptr;
}

}  // namespace engine
