#pragma once

#include <soundtouch/SoundTouch.h>

#include <string>

// Sets a fresh processor up for the companion's voice: `semitones` higher, tempo and rate each 1 %
// up, full-quality seeking. Throws std::runtime_error for a channel count it cannot process.
void setUpVoiceChange(soundtouch::SoundTouch& processor, unsigned sampleRate, unsigned channels,
                      double semitones);

// Pitch-shifts a WAV file into another one at the same sample rate, depth and channel count, a
// block of 2048 values at a time: `semitones` higher, then 1 % higher and about 2 % shorter from
// the tempo and rate changes. The processor is fresh; the change sets it up. Throws
// std::runtime_error (the WAV classes' messages or SoundTouch's own).
void changeVoiceFile(const std::string& inputPath, const std::string& outputPath, double semitones,
                     soundtouch::SoundTouch& processor);
