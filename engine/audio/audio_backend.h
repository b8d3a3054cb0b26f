#pragma once

#include <string>

namespace engine {

// What plays the game's sounds: short effects, fired and forgotten, and one background music
// track. File names are passed through as given. An empty file name plays nothing and is no
// error; stopping, pausing or resuming when nothing plays is harmless. A file the package lacks
// plays nothing, and every preload or play of it is reported (soundIsPackaged below).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    // Plays once; an effect that was never preloaded is loaded first. Returns an id for the
    // playing effect, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Stops every playing effect for good: a later resume of the music does not bring them back.
    virtual void stopAllEffects() = 0;

    virtual void preloadMusic(const std::string& file) = 0;
    // Replaces any music playing.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Resuming continues where the music was paused.
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // `releaseData` also drops the loaded track.
    virtual void stopMusic(bool releaseData) = 0;

    // Blocks until every sound asked for so far is decoded (headless runs, so that what they hear
    // does not depend on thread timing). Backends that decode nothing return at once.
    virtual void waitForDecodes() {}
};

// Whether the package has the sound file (a resource name or an absolute path). Each time it
// lacks one, this reports a missing asset of kind "sound" (one log line and one `missing` event in
// a scripted run), so a run shows every sound a scene names that is not packaged.
bool soundIsPackaged(const std::string& file);

}  // namespace engine
