/*
 * Plays one voice at a time: starting another stops the last, and the poll that finds the end also
 * clears the state, so an end is told once. While a mixer playback is held it decides the end;
 * otherwise the clock does.
 */
#include "platform/desktop/display/voice_player.h"

#include <optional>

#include "engine/base/log.h"
#include "platform/desktop/wav_duration.h"

namespace desktop {

void VoicePlayer::play(const std::string& path, double now) {
    stop();
    active_ = true;
    if (mixer_) {
        playback_ = mixer_->playVoiceFile(path);
        return;
    }
    std::optional<double> seconds = wavDuration(path);
    if (!seconds)
        engine::log("voice playback: cannot read the WAV file %s; its playback ends at once", path.c_str());
    // An unreadable file counts as 0 seconds, so endsAt_ equals now and the next poll reports the
    // end.
    endsAt_ = now + seconds.value_or(0.0);
}

void VoicePlayer::stop() {
    if (playback_) mixer_->stopVoices();
    playback_.reset();
    active_ = false;
}

bool VoicePlayer::ended(double now) {
    if (!active_) return false;
    bool done = playback_ ? playback_->ended() : now >= endsAt_;
    if (done) stop();
    return done;
}

}  // namespace desktop
