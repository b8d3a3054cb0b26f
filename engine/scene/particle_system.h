#pragma once

#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace engine {

class PlistValue;

// Colour components from 0 to 1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// A source and destination blend factor, as OpenGL numbers them.
struct BlendFunc {
    static constexpr unsigned kOne = 1;
    static constexpr unsigned kSrcAlpha = 0x0302;
    static constexpr unsigned kOneMinusSrcAlpha = 0x0303;
    unsigned source = kSrcAlpha;
    unsigned destination = kOneMinusSrcAlpha;
};

// A particle emitter described by a particle-designer property list (gravity mode). The node's
// position is the emitter's centre; particles live in the node's own space. It simulates in a step
// scheduled on itself, so it starts emitting when it enters the stage, freezes when the director
// pauses or when it is off the stage, and goes on simulating while hidden. A file that is missing
// or unusable logs one line and gives an empty system that finishes on its first step.
// Its texture is the file "textureFileName" names, beside the description, or, when the package
// lacks that file, the picture embedded in "textureImageData" (base64 of gzip or zlib, inflating to
// at most 2 MiB, of a picture the texture decoder reads), cached under a key made from the
// description's path (and the data's hash), so every system of one file shares it. Embedded data that is none
// of that logs one line, and the system runs but draws nothing.
class ParticleSystem : public Node {
public:
    struct Particle {
        Point position;  // in the system's space, the emitter at (0, 0)
        float size = 0;
        float rotation = 0;  // degrees, clockwise
        Color4F color;
        // How it moves and changes, per second.
        Point velocity;
        float radialAccel = 0;
        float tangentialAccel = 0;
        float sizePerSecond = 0;
        float rotationPerSecond = 0;
        Color4F colorPerSecond;
        float timeToLive = 0;
    };

    // The most a description may ask for: the particles it keeps (the memory the system reserves)
    // and the sizes it gives (particle sizes and the emitter's area), in points, well past any
    // screen. Larger values are capped with a log line.
    static constexpr int kMaxParticles = 4000;
    static constexpr float kMaxSize = 4096;

    // Reads the description from a property-list file (a resource name or an absolute path).
    static ParticleSystem* create(const std::string& file);
    ParticleSystem();

    // Particles draw from a 48-bit generator of their own, so however many a scene emits, the
    // game's own lrand48() draws stay as its seed made them. A run seeds it with its seed.
    static void seedRandom(long seed);

    // Once its duration has passed and every particle has died, the system removes itself from its
    // parent with cleanup. A description with an infinite duration (-1) never finishes.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool autoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    bool isActive() const { return active_; }
    bool isFinished() const { return !active_ && particles_.empty(); }
    float duration() const { return duration_; }
    int maxParticles() const { return maxParticles_; }

    // Additive blending adds the particles' colour onto what is behind them; off is normal alpha blending.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return blend_.destination == BlendFunc::kOne; }
    BlendFunc blendFunc() const { return blend_; }

    // What a renderer draws: the live particles, with this texture (null when none could be loaded).
    const std::vector<Particle>& particles() const { return particles_; }
    Texture* texture() const { return texture_.get(); }

    void onEnter() override;

private:
    bool load(const std::string& file);
    void loadTexture(const PlistValue& description, const std::string& file);
    void simulate(float dt);
    void emit();
    void advance(Particle& particle, float dt) const;

    // The description.
    int maxParticles_ = 0;
    float duration_ = 0;
    float emissionRate_ = 0;  // particles per second
    float life_ = 0, lifeVariance_ = 0;
    float angle_ = 0, angleVariance_ = 0;
    float speed_ = 0, speedVariance_ = 0;
    Point gravity_;
    Point sourceVariance_;
    float radialAccel_ = 0, radialAccelVariance_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVariance_ = 0;
    float startSize_ = 0, startSizeVariance_ = 0;
    float finishSize_ = 0, finishSizeVariance_ = 0;
    float startSpin_ = 0, startSpinVariance_ = 0;
    float finishSpin_ = 0, finishSpinVariance_ = 0;
    Color4F startColor_, startColorVariance_, finishColor_, finishColorVariance_;
    BlendFunc blend_;
    RefPtr<Texture> texture_;

    // The simulation.
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
