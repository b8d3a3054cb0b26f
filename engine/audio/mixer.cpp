/*
 * Turns queued requests into a mixed stream. The public play and stop methods only build a Command
 * and send() it; render() takes the commands due, applies them to the voice lists and the music,
 * then sums effects, voices and music block by block into 32-bit totals and clamps them to 16
 * bits. The mutex covers just the queue and its marks, so the lists and the music must be touched
 * by the rendering thread alone.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/resampler.h"
#include "engine/audio/sound_stream.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The audio thread mixes in blocks of at most this many frames.
constexpr std::size_t kBlock = 1024;

}  // namespace

// One request on its way to the audio thread. Only the fields its op needs are filled; the shared
// pointers keep the sound or track alive while it is queued.
struct Mixer::Command {
    enum class Op {
        playEffect,
        stopEffectsOf,
        stopAllEffects,
        playVoice,
        stopVoices,
        playMusic,
        pauseMusic,
        resumeMusic,
        stopMusic
    };
    explicit Command(Op op) : op(op) {}
    Op op;
    unsigned id = 0;
    std::shared_ptr<const Sound> sound;
    std::shared_ptr<Playback> playback;
    std::shared_ptr<const MusicTrack> track;
    bool loop = false;
};

// The music playing: its track's bytes decoded a block at a time and converted to the mix's rate,
// the frames not yet mixed waiting in `ready`.
struct Mixer::Music {
    std::shared_ptr<const MusicTrack> track;
    bool loop = false;
    bool paused = false;
    std::unique_ptr<SoundStream> stream;
    std::unique_ptr<Resampler> resampler;
    std::vector<std::int16_t> ready;
    std::size_t readyAt = 0;  // samples of `ready` already mixed
    // Source frames decoded since the start or the last rewind; zero at the end of the stream
    // means the track holds nothing to loop.
    std::size_t framesThisPass = 0;
    bool decodedAll = false;  // nothing more comes after `ready`
};

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    // Sized once for the largest block, so render() never has to grow it.
    sum_.resize(kBlock * kMixChannels);
}

Mixer::~Mixer() {
    // Whoever still holds the Playback of a voice in these lists sees it end when the mixer goes
    // away.
    endAll(effects_);
    endAll(voices_);
}

void Mixer::send(Command command) {
    std::lock_guard<std::mutex> lock(commandsMutex_);
    commands_.push_back(std::move(command));
}

void Mixer::playEffect(unsigned id, std::shared_ptr<const Sound> sound) {
    Command command{Command::Op::playEffect};
    command.id = id;
    command.sound = std::move(sound);
    send(std::move(command));
}

void Mixer::stopEffectsOf(std::shared_ptr<const Sound> sound) {
    Command command{Command::Op::stopEffectsOf};
    command.sound = std::move(sound);
    send(std::move(command));
}

void Mixer::stopAllEffects() {
    send(Command{Command::Op::stopAllEffects});
}

void Mixer::playVoice(std::shared_ptr<const Sound> sound, std::shared_ptr<Playback> playback) {
    Command command{Command::Op::playVoice};
    command.sound = std::move(sound);
    command.playback = std::move(playback);
    send(std::move(command));
}

void Mixer::stopVoices() {
    send(Command{Command::Op::stopVoices});
}

void Mixer::playMusic(std::shared_ptr<const MusicTrack> track, bool loop) {
    Command command{Command::Op::playMusic};
    command.track = std::move(track);
    command.loop = loop;
    send(std::move(command));
}

void Mixer::pauseMusic() {
    send(Command{Command::Op::pauseMusic});
}

void Mixer::resumeMusic() {
    send(Command{Command::Op::resumeMusic});
}

void Mixer::stopMusic() {
    send(Command{Command::Op::stopMusic});
}

void Mixer::endAll(std::vector<Voice>& voices) {
    for (Voice& voice : voices)
        if (voice.playback) voice.playback->end();
    voices.clear();
}

void Mixer::apply(Command& command) {
    using Op = Command::Op;
    switch (command.op) {
        case Op::playEffect:
            // Effects still waiting for their decode count too. When a 17th arrives, the first in
            // the list goes, which is the oldest because new ones are added at the back.
            if (effects_.size() >= kEffectVoices) {
                // The old value is tested, so only the first theft is logged while the count goes
                // on. The sound's name is read here, before the command's pointer is moved into
                // the list.
                if (stolen_++ == 0)
                    log("audio: more than %d effects at once; the oldest stops early for %s", kEffectVoices,
                        command.sound->name().c_str());
                effects_.erase(effects_.begin());
            }
            effects_.push_back({command.id, std::move(command.sound), nullptr, 0});
            break;
        case Op::stopEffectsOf:
            // Compared by object, not by name: every effect playing this very Sound stops, however
            // many there are.
            effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                          [&](const Voice& v) { return v.sound == command.sound; }),
                           effects_.end());
            break;
        case Op::stopAllEffects:
            effects_.clear();
            break;
        case Op::playVoice:
            voices_.push_back({0, std::move(command.sound), std::move(command.playback), 0});
            break;
        case Op::stopVoices:
            endAll(voices_);
            break;
        case Op::playMusic:
            // A new Music starts unpaused and without a stream; mixMusic() opens one when the
            // track's bytes have arrived.
            music_ = std::make_unique<Music>();
            music_->track = std::move(command.track);
            music_->loop = command.loop;
            break;
        case Op::pauseMusic:
            if (music_) music_->paused = true;
            break;
        case Op::resumeMusic:
            if (music_) music_->paused = false;
            break;
        case Op::stopMusic:
            music_.reset();
            break;
    }
}

void Mixer::markCommands() {
    std::lock_guard<std::mutex> lock(commandsMutex_);
    marking_ = true;
    // Records how long the queue is now. With 3 commands queued the mark is 3; after 2 more, the
    // next mark is 5.
    marks_.push_back(commands_.size());
}

void Mixer::render(std::int16_t* out, std::size_t frames) {
    {
        std::lock_guard<std::mutex> lock(commandsMutex_);
        if (!marking_) {
            // applying_ is empty here, so the swap takes the whole queue at once and hands back a
            // cleared vector whose memory can be reused.
            applying_.swap(commands_);
        } else if (!marks_.empty()) {
            // Only the commands up to the oldest mark are taken; later ones stay queued. If
            // marking is on and no mark is left, the render applies none.
            const std::size_t due = marks_.front();
            marks_.pop_front();
            auto end = commands_.begin() + static_cast<std::ptrdiff_t>(due);
            std::move(commands_.begin(), end, std::back_inserter(applying_));
            commands_.erase(commands_.begin(), end);
            // Marks count from the front of the queue, which has just moved: after taking 3
            // commands, a mark of 5 becomes 2.
            for (std::size_t& mark : marks_) mark -= due;
        }
    }
    // Applied after the lock is released, so a sender does not wait for the work or the logging
    // done in apply().
    for (Command& command : applying_) apply(command);
    applying_.clear();

    while (frames > 0) {
        std::size_t block = std::min(frames, kBlock);
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(block * kMixChannels), 0);
        mixVoices(effects_, sum_.data(), block);
        mixVoices(voices_, sum_.data(), block);
        mixMusic(sum_.data(), block);
        // Two samples of 30000 and 10000 add up to 40000 and come out as 32767; cast directly,
        // they would wrap to a negative value.
        for (std::size_t i = 0; i < block * kMixChannels; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], -32768, 32767));
        out += block * kMixChannels;
        frames -= block;
    }
}

// A voice whose sound is still being decoded waits, in its place, and starts on the first block after.
void Mixer::mixVoices(std::vector<Voice>& voices, std::int32_t* sum, std::size_t frames) {
    for (auto it = voices.begin(); it != voices.end();) {
        Sound::State state = it->sound->state();
        if (state == Sound::State::pending) {
            ++it;
            continue;
        }
        if (state == Sound::State::ready) {
            const std::vector<std::int16_t>& samples = it->sound->samples();
            // Positions are in frames, the count in samples. A 1500-frame sound at position 1024
            // has 476 frames left, so 952 samples are added and the voice is then finished.
            std::size_t count = std::min(frames, it->sound->frames() - it->position) * kMixChannels;
            const std::int16_t* from = samples.data() + it->position * kMixChannels;
            for (std::size_t i = 0; i < count; ++i) sum[i] += from[i];
            it->position += count / kMixChannels;
            if (it->position < it->sound->frames()) {
                ++it;
                continue;
            }
        }
        // Reached when the sound has played out or has failed to decode, so a failed voice ends
        // here instead of waiting forever.
        if (it->playback) it->playback->end();
        it = voices.erase(it);
    }
}

void Mixer::mixMusic(std::int32_t* sum, std::size_t frames) {
    if (!music_ || music_->paused) return;
    Music& music = *music_;
    MusicTrack::State state = music.track->state();
    // The music stays in place, silent, until its track is loaded or has failed.
    if (state == MusicTrack::State::pending) return;
    if (state == MusicTrack::State::ready && !music.stream && !music.decodedAll) {
        std::string error;
        music.stream = SoundStream::open(music.track->bytes(), error);
        if (music.stream) {
            music.resampler = std::make_unique<Resampler>(music.stream->channels(),
                                                          music.stream->sampleRate(), sampleRate_);
        } else {
            log("audio: cannot decode music %s: %s", music.track->name().c_str(), error.c_str());
        }
    }
    // Covers both a track that failed to load and one whose stream would not open; the music is
    // dropped, so the next block does not try again.
    if (!music.stream) {
        music_.reset();
        return;
    }
    const std::size_t want = frames * kMixChannels;
    std::int16_t block[kBlock * kMixChannels];
    std::vector<std::int16_t> converted;
    // Decodes until this block can be filled or the track is over. Frames beyond the block stay in
    // `ready` for the next call.
    while (music.ready.size() - music.readyAt < want && !music.decodedAll) {
        std::size_t got =
            music.stream->read(block, kBlock / static_cast<std::size_t>(music.stream->channels()));
        converted.clear();
        if (got == 0) {
            // The end of the file: a looped track goes on from its first frame through the same
            // filter, so the seam is as smooth as the recording; a track that gave nothing stops.
            if (music.loop && music.framesThisPass > 0 && music.stream->rewind()) {
                music.framesThisPass = 0;
                continue;
            }
            // Collects what the resampler still holds, so the track's last frames are not lost.
            music.resampler->flush(converted);
            music.decodedAll = true;
        } else {
            music.framesThisPass += got;
            music.resampler->process(block, got, converted);
        }
        // Widened after the rate conversion, so the resampler handles a mono track as one channel.
        if (music.stream->channels() == 1) monoToStereo(converted);
        if (music.readyAt > 0) {
            // Samples already mixed are removed before new ones are added, which keeps `ready`
            // from growing with the length of the track.
            music.ready.erase(music.ready.begin(),
                              music.ready.begin() + static_cast<std::ptrdiff_t>(music.readyAt));
            music.readyAt = 0;
        }
        music.ready.insert(music.ready.end(), converted.begin(), converted.end());
    }
    std::size_t count = std::min(want, music.ready.size() - music.readyAt);
    for (std::size_t i = 0; i < count; ++i) sum[i] += music.ready[music.readyAt + i];
    music.readyAt += count;
    // The end of decoding is not the end of the music: it goes only when the last waiting sample
    // has been mixed.
    if (music.decodedAll && music.readyAt == music.ready.size()) music_.reset();
}

}  // namespace engine
