#include "engine/scene/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/assets/base64.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/inflate.h"
#include "engine/assets/plist.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// The particles' generator state, laid out as erand48() and friends take it; it starts where
// lrand48() starts before any seed.
unsigned short randomState[3] = {0x330E, 0xABCD, 0x1234};

// A random value in [-1, 1).
float spread() {
    // nrand48 gives whole numbers from 0 to just under 2^31, and the divisor is 2^30. A draw of
    // 1610612736 becomes 1.5 and then 0.5.
    return static_cast<float>(nrand48(randomState)) / 1073741824.0f - 1.0f;
}

// A value of 10 with variance 3 spreads over 7 to 13. A number is drawn even when the variance is
// 0, so settings do not shift the sequence here.
float vary(float value, float variance) {
    return value + variance * spread();
}

float unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Color4F readColor(const PlistValue& d, const std::string& prefix) {
    return {d[prefix + "Red"].floatValue(), d[prefix + "Green"].floatValue(), d[prefix + "Blue"].floatValue(),
            d[prefix + "Alpha"].floatValue()};
}

Color4F varyColor(const Color4F& c, const Color4F& variance) {
    return {unit(vary(c.r, variance.r)), unit(vary(c.g, variance.g)), unit(vary(c.b, variance.b)),
            unit(vary(c.a, variance.a))};
}

// A finish size of -1 means "keep the start size".
constexpr float kSameSize = -1;
constexpr int kGravityMode = 0;

// A size read from the description, capped at kMaxSize either way.
float readSize(const PlistValue& d, const char* key, const std::string& file) {
    float value = d[key].floatValue();
    constexpr float kMaxSize = ParticleSystem::kMaxSize;
    // Compares the magnitude so the sign survives: -9000 becomes -4096, while the -1 that marks an
    // unchanged size passes as it is.
    if (std::fabs(value) <= kMaxSize) return value;
    log("particle file %s: %s %g is capped at %g", file.c_str(), key, static_cast<double>(value),
        static_cast<double>(kMaxSize));
    return std::copysign(kMaxSize, value);
}

// An embedded texture may inflate to this many bytes; its base64 text may take twice that, well
// over what so many bytes deflate to.
constexpr std::size_t kMaxEmbeddedPicture = 2 << 20;
constexpr std::size_t kMaxEmbeddedText = 2 * kMaxEmbeddedPicture;

// The picture file held in "textureImageData": base64 text of its gzip (or zlib) stream. Nothing,
// with the reason in `error`, when the data is not that or inflates past the limit.
std::optional<std::vector<std::uint8_t>> embeddedPicture(const std::string& text, std::string& error) {
    if (text.size() > kMaxEmbeddedText) {
        error = std::to_string(text.size()) + " characters of data, over the limit of " +
                std::to_string(kMaxEmbeddedText);
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> deflated = decodeBase64(text);
    if (!deflated) {
        error = "the data is not base64";
        return std::nullopt;
    }
    std::vector<std::uint8_t> picture;
    switch (inflateBytes(deflated->data(), deflated->size(), Deflated::zlibOrGzip, kMaxEmbeddedPicture,
                         picture, error)) {
        case InflateResult::complete:
            return picture;
        case InflateResult::overLimit:
            error = "the data inflates past the limit of " + std::to_string(kMaxEmbeddedPicture) + " bytes";
            return std::nullopt;
        case InflateResult::damaged:
            error = "the data is not gzip or zlib: " + error;
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* system = make<ParticleSystem>();
    system->load(file);
    return system;
}

// The same state srand48() makes from a seed.
void ParticleSystem::seedRandom(long seed) {
    // The lowest word is fixed and the seed fills the other two: 0x12345678 gives 0x5678, then
    // 0x1234. Bits above the low 32 are ignored.
    randomState[0] = 0x330E;
    randomState[1] = static_cast<unsigned short>(seed & 0xFFFF);
    randomState[2] = static_cast<unsigned short>((seed >> 16) & 0xFFFF);
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
}

bool ParticleSystem::load(const std::string& file) {
    PlistValue d = readPlistFile(file);
    if (d.isNone()) return false;  // the reader has logged why
    // Checked before any field is written, so a rejected file leaves the defaults. With duration_
    // at 0, the first step then ends the emission.
    if (d["maxParticles"].intValue() <= 0) {
        log("particle file %s: no particles (maxParticles missing or not positive)", file.c_str());
        return false;
    }
    if (d["emitterType"].intValue() != kGravityMode)
        log("particle file %s: emitter type %d is not supported, simulated as gravity", file.c_str(),
            d["emitterType"].intValue());

    maxParticles_ = d["maxParticles"].intValue();
    if (maxParticles_ > kMaxParticles) {
        log("particle file %s: maxParticles %d is capped at %d", file.c_str(), maxParticles_, kMaxParticles);
        maxParticles_ = kMaxParticles;
    }
    duration_ = d["duration"].floatValue();
    life_ = std::max(0.0f, d["particleLifespan"].floatValue());
    lifeVariance_ = d["particleLifespanVariance"].floatValue();
    // Emits just fast enough to keep the system full: 300 particles living 2 seconds need 150 a
    // second. A life of 0 gives rate 0 instead of a division by zero, so nothing is emitted.
    emissionRate_ = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : 0;
    angle_ = d["angle"].floatValue();
    angleVariance_ = d["angleVariance"].floatValue();
    speed_ = d["speed"].floatValue();
    speedVariance_ = d["speedVariance"].floatValue();
    gravity_ = {d["gravityx"].floatValue(), d["gravityy"].floatValue()};
    sourceVariance_ = {readSize(d, "sourcePositionVariancex", file),
                       readSize(d, "sourcePositionVariancey", file)};
    radialAccel_ = d["radialAcceleration"].floatValue();
    radialAccelVariance_ = d["radialAccelVariance"].floatValue();
    tangentialAccel_ = d["tangentialAcceleration"].floatValue();
    tangentialAccelVariance_ = d["tangentialAccelVariance"].floatValue();
    startSize_ = readSize(d, "startParticleSize", file);
    startSizeVariance_ = readSize(d, "startParticleSizeVariance", file);
    finishSize_ = readSize(d, "finishParticleSize", file);
    finishSizeVariance_ = readSize(d, "finishParticleSizeVariance", file);
    startSpin_ = d["rotationStart"].floatValue();
    startSpinVariance_ = d["rotationStartVariance"].floatValue();
    finishSpin_ = d["rotationEnd"].floatValue();
    finishSpinVariance_ = d["rotationEndVariance"].floatValue();
    startColor_ = readColor(d, "startColor");
    startColorVariance_ = readColor(d, "startColorVariance");
    finishColor_ = readColor(d, "finishColor");
    finishColorVariance_ = readColor(d, "finishColorVariance");
    // Both factors must be present; one alone would make a mixed pair, so the default blend stays.
    if (d.contains("blendFuncSource") && d.contains("blendFuncDestination"))
        blend_ = {static_cast<unsigned>(d["blendFuncSource"].intValue()),
                  static_cast<unsigned>(d["blendFuncDestination"].intValue())};
    // simulate never emits past maxParticles_, so the list does not reallocate while running.
    particles_.reserve(static_cast<size_t>(maxParticles_));
    loadTexture(d, file);
    return true;
}

void ParticleSystem::loadTexture(const PlistValue& d, const std::string& file) {
    const std::string& name = d["textureFileName"].text();
    const std::string& embedded = d["textureImageData"].text();
    // A texture name is relative to the description's folder.
    auto slash = file.rfind('/');
    bool relative = !name.empty() && name.front() != '/' && slash != std::string::npos;
    std::string named = relative ? file.substr(0, slash + 1) + name : name;
    // The file a description names wins when the package has it; editors write the name beside the
    // embedded picture whether or not the file is shipped.
    if (!name.empty() && (embedded.empty() || FileUtils::shared().isFileExist(named))) {
        texture_ = TextureCache::shared().addImage(named);
        return;
    }
    if (embedded.empty()) return;
    // Every system of one description shares the texture its embedded picture makes; the data's
    // hash in the key keeps a description edited while the game runs from showing the old picture.
    char hash[24];
    std::snprintf(hash, sizeof hash, "%zx", std::hash<std::string>{}(embedded));
    const std::string key = FileUtils::shared().fullPathForFilename(file) + "#textureImageData-" + hash;
    TextureCache& cache = TextureCache::shared();
    if (cache.textureForKey(key)) {
        texture_ = cache.addImage(key);  // the cached texture, marked as asked for now
        return;
    }
    std::string error;
    std::optional<std::vector<std::uint8_t>> picture = embeddedPicture(embedded, error);
    if (picture) texture_ = cache.addImageData(key, *picture, error);
    if (!texture_)
        log("particle file %s: embedded texture refused (%s); the system draws nothing", file.c_str(),
            error.c_str());
}

void ParticleSystem::setBlendAdditive(bool additive) {
    // Turning additive off restores normal alpha blending, not the factors the file gave.
    blend_ = additive ? BlendFunc{BlendFunc::kSrcAlpha, BlendFunc::kOne} : BlendFunc{};
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Must follow Node::onEnter, which sets running_; before that, schedule would add the step
    // paused.
    schedule(&ParticleSystem::simulate);
}

void ParticleSystem::simulate(float dt) {
    if (active_) {
        elapsed_ += dt;
        // Credit grows only while there is room, so a full system does not save up a burst.
        // Fractions carry over: 150 a second at 0.016 s gives 2.4, so two are emitted and 0.4
        // waits.
        if (static_cast<int>(particles_.size()) < maxParticles_) emitCounter_ += emissionRate_ * dt;
        while (emitCounter_ >= 1 && static_cast<int>(particles_.size()) < maxParticles_) {
            emit();
            emitCounter_ -= 1;
        }
        // A negative duration (-1 in the files) emits for ever.
        if (duration_ >= 0 && elapsed_ >= duration_) active_ = false;
    }
    // Particles emitted above are aged and moved in this same step.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put, so the moved particle gets its turn next.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    // Must stay last: removal may drop the final reference to this system, so no member may be
    // touched afterwards.
    if (autoRemoveOnFinish_ && isFinished()) removeFromParent(true);
}

void ParticleSystem::emit() {
    Particle p;
    p.timeToLive = std::max(0.0f, vary(life_, lifeVariance_));
    p.position = {sourceVariance_.x * spread(), sourceVariance_.y * spread()};
    // The floor keeps the divisions below finite when the drawn life is 0.
    const float span = std::max(p.timeToLive, 1e-6f);

    Color4F start = varyColor(startColor_, startColorVariance_);
    Color4F finish = varyColor(finishColor_, finishColorVariance_);
    p.color = start;
    // Fading alpha from 1 to 0 over 2 seconds gives -0.5 a second.
    p.colorPerSecond = {(finish.r - start.r) / span, (finish.g - start.g) / span, (finish.b - start.b) / span,
                        (finish.a - start.a) / span};

    p.size = std::max(0.0f, vary(startSize_, startSizeVariance_));
    // The marker is compared before any variance is applied, and then the size rate comes out as
    // 0.
    float endSize =
        finishSize_ == kSameSize ? p.size : std::max(0.0f, vary(finishSize_, finishSizeVariance_));
    p.sizePerSecond = (endSize - p.size) / span;

    p.rotation = vary(startSpin_, startSpinVariance_);
    p.rotationPerSecond = (vary(finishSpin_, finishSpinVariance_) - p.rotation) / span;

    // The angle is counter-clockwise from +x, y pointing up.
    float radians = vary(angle_, angleVariance_) * static_cast<float>(M_PI) / 180.0f;
    float speed = vary(speed_, speedVariance_);
    // An angle of 90 at speed 100 gives about (0, 100), straight up.
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.radialAccel = vary(radialAccel_, radialAccelVariance_);
    p.tangentialAccel = vary(tangentialAccel_, tangentialAccelVariance_);
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    // Radial acceleration pushes away from the emitter, tangential turns about it.
    Point radial;
    float distance = std::hypot(p.position.x, p.position.y);
    // At the exact centre there is no outward direction, and dividing by the distance would fail.
    if (distance > 0) radial = p.position * (1.0f / distance);
    // A quarter turn counter-clockwise of the radial: (1, 0) becomes (0, 1).
    Point tangential(-radial.y, radial.x);
    Point accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
    // Velocity is updated first and the position uses the new value; swapping the two lines would
    // change every path.
    p.velocity = p.velocity + accel * dt;
    p.position = p.position + p.velocity * dt;
    // Clamped on each step, so a long dt cannot push a component outside 0 to 1.
    p.color = {unit(p.color.r + p.colorPerSecond.r * dt), unit(p.color.g + p.colorPerSecond.g * dt),
               unit(p.color.b + p.colorPerSecond.b * dt), unit(p.color.a + p.colorPerSecond.a * dt)};
    p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
    p.rotation += p.rotationPerSecond * dt;
}

}  // namespace engine
