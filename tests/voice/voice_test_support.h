#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"

// Small WAV fixtures built byte by byte, a scratch folder and a log capture for the voice tests.
namespace voicetest {

inline std::string le16(std::uint16_t v) {
    return {char(v & 0xFF), char(v >> 8)};
}
inline std::string le32(std::uint32_t v) {
    return le16(std::uint16_t(v)) + le16(std::uint16_t(v >> 16));
}

// A chunk whose length field says `declared`, whatever the body holds.
inline std::string chunk(const std::string& id, std::uint32_t declared, const std::string& body) {
    return id + le32(declared) + body;
}
inline std::string chunk(const std::string& id, const std::string& body) {
    return chunk(id, std::uint32_t(body.size()), body);
}

// A "fmt " chunk of 16 bytes plus `extra` trailing bytes (0xEE, to be skipped).
inline std::string fmtChunk(unsigned channels, unsigned rate, unsigned bits, std::size_t extra = 0) {
    unsigned block = bits * channels / 8;
    std::string body = le16(1) + le16(std::uint16_t(channels)) + le32(rate) + le32(rate * block) +
                       le16(std::uint16_t(block)) + le16(std::uint16_t(bits)) + std::string(extra, '\xEE');
    return chunk("fmt ", body);
}

inline std::string riff(const std::string& chunks, const std::string& id = "RIFF",
                        const std::string& form = "WAVE") {
    return id + le32(std::uint32_t(chunks.size() + 4)) + form + chunks;
}

inline std::string pcm16(const std::vector<std::int16_t>& values) {
    std::string bytes;
    for (std::int16_t v : values) bytes += le16(std::uint16_t(v));
    return bytes;
}

// A whole 16-bit file: one "fmt " chunk, then the samples.
inline std::string wav16(unsigned channels, unsigned rate, const std::vector<std::int16_t>& values) {
    return riff(fmtChunk(channels, rate, 16) + chunk("data", pcm16(values)));
}

// Interleaved sine tones, one frequency per channel, at half of full scale.
inline std::vector<std::int16_t> sines(unsigned rate, const std::vector<double>& frequencies,
                                       std::size_t frames) {
    std::vector<std::int16_t> values;
    values.reserve(frames * frequencies.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (double f : frequencies) {
            values.push_back(
                std::int16_t(std::lround(16384.0 * std::sin(2.0 * M_PI * f * double(i) / rate))));
        }
    }
    return values;
}

// A sound made with integer arithmetic only, so that its values are the same on every machine: in
// each channel a triangle wave whose period glides from about 100 samples down to about 40.
inline std::vector<std::int16_t> glide(unsigned channels, std::size_t frames) {
    std::vector<std::int16_t> values;
    values.reserve(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            auto period = std::int64_t(100 + 7 * c) - std::int64_t(60 * i / frames);
            std::int64_t phase = std::int64_t(i) % period;
            std::int64_t rise = phase < period / 2 ? phase : period - phase;
            values.push_back(std::int16_t(rise * 48000 / period - 12000));
        }
    }
    return values;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t u32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes.at(offset + i))) << (8 * i);
    return v;
}
inline std::uint16_t u16At(const std::string& bytes, std::size_t offset) {
    return std::uint16_t(std::uint8_t(bytes.at(offset)) | std::uint8_t(bytes.at(offset + 1)) << 8);
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "merrivale-voice-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Collects every log line while it lives (and keeps them off standard error).
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        id_ = engine::addLogListener([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() {
        engine::removeLogListener(id_);
        engine::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace voicetest
