/*
 * Simulates particle effects on the CPU and defines four presets for them. SetSettings sizes an
 * array whose first _count entries are the live particles; Emit appends to that range, and
 * Simulate ages, moves and removes within it. Play fires the opening burst, while Simulate, run
 * from Update, adds the steady stream and the secondary bursts of dying particles. Random values
 * come from a per-system stream, so adding or reordering a draw changes the effects that follow.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Registry.h"

namespace engine {

namespace {
// Each system's stream is drawn from this one, in the order the systems are made: a run's effects
// are the same on every run of it, and (starting over at an engine's stop) the same again when a
// process runs one engine after another.
constexpr std::uint32_t kFirstSeed = 0x9E3779B9u;
std::uint32_t g_seed = kFirstSeed;
HS_CLEAR_AT_STOP([] { g_seed = kFirstSeed; });
}

ParticleSettings ParticleSettings::Sparks() {
    ParticleSettings s;
    s.burst = 24;
    s.lifetimeMin = 0.25f, s.lifetimeMax = 0.55f;
    s.speedMin = 3.0f, s.speedMax = 7.0f;
    s.sizeMin = 0.06f, s.sizeMax = 0.12f;
    s.colorA = {1.0f, 0.95f, 0.55f, 1}, s.colorB = {1.0f, 0.6f, 0.15f, 1};
    s.gravity = 6.0f;
    s.drag = 1.5f;
    s.shape = ParticleShape::Hemisphere;
    s.stretch = true;
    s.additive = true;
    s.duration = 0.1f;
    return s;
}

// The opening 90 plus 40 per second over 1.5 seconds make about 150 flakes, inside the capacity of
// 400. An endSize of 1 keeps their size constant.
ParticleSettings ParticleSettings::Confetti() {
    ParticleSettings s;
    s.burst = 90;
    s.rate = 40.0f;
    s.duration = 1.5f;
    s.maxParticles = 400;
    s.lifetimeMin = 2.0f, s.lifetimeMax = 3.2f;
    s.speedMin = 5.0f, s.speedMax = 9.0f;
    s.sizeMin = 0.12f, s.sizeMax = 0.22f;
    s.endSize = 1.0f;
    s.palette = true;
    s.paletteColors[0] = {1.0f, 0.33f, 0.42f, 1};
    s.paletteColors[1] = {1.0f, 0.82f, 0.2f, 1};
    s.paletteColors[2] = {0.3f, 0.8f, 0.45f, 1};
    s.paletteColors[3] = {0.3f, 0.62f, 1.0f, 1};
    s.paletteColors[4] = {0.72f, 0.45f, 1.0f, 1};
    s.paletteCount = 5;
    s.gravity = 5.0f;
    s.drag = 1.6f;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 30.0f;
    s.spin = true;
    s.fadeOut = true;
    return s;
}

ParticleSettings ParticleSettings::Blast() {
    ParticleSettings s;
    s.burst = 40;
    s.duration = 0.1f;
    s.lifetimeMin = 0.35f, s.lifetimeMax = 0.7f;
    s.speedMin = 2.0f, s.speedMax = 5.0f;
    s.sizeMin = 0.25f, s.sizeMax = 0.45f;
    s.endSize = 1.8f;
    s.colorA = {1, 1, 1, 0.9f}, s.colorB = {0.75f, 0.9f, 1.0f, 0.8f};
    s.drag = 4.0f;
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 0.2f;
    return s;
}

ParticleSettings ParticleSettings::Firework() {
    ParticleSettings s;
    s.burst = 5;
    s.duration = 0.1f;
    // Room for five shells and forty sparks from each: 5 + 5 * 40 = 205. Emit drops whatever does
    // not fit, so raising burst or subBurst needs a change here.
    s.maxParticles = 5 * 41;
    s.lifetimeMin = 0.7f, s.lifetimeMax = 1.0f;
    s.speedMin = 7.0f, s.speedMax = 9.0f;
    s.sizeMin = 0.12f, s.sizeMax = 0.16f;
    s.endSize = 0.6f;
    s.palette = true;
    s.paletteColors[0] = {1.0f, 0.4f, 0.5f, 1};
    s.paletteColors[1] = {1.0f, 0.85f, 0.3f, 1};
    s.paletteColors[2] = {0.45f, 0.9f, 1.0f, 1};
    s.paletteColors[3] = {0.6f, 1.0f, 0.5f, 1};
    s.paletteCount = 4;
    s.gravity = 4.0f;
    s.drag = 0.6f;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 20.0f;
    s.fadeOut = false;
    s.additive = true;
    s.subBurst = 40;
    s.subSpeedMin = 2.5f, s.subSpeedMax = 4.0f;
    s.subLifetimeMin = 0.8f, s.subLifetimeMax = 1.3f;
    return s;
}

ParticleSystem::ParticleSystem() : _rng(g_seed += 0x6D2B79F5u) {
    Registry<ParticleSystem>::Add(this, _registrySlot);
    SetSettings(ParticleSettings::Sparks());
}

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this, _registrySlot); }

// Live particles survive a change of settings and follow the new gravity and drag. Cutting the
// capacity from 256 to 100 with 180 alive keeps the first 100. The resize may move the array, so
// pointers from particles() go stale.
void ParticleSystem::SetSettings(const ParticleSettings& s) {
    _settings = s;
    _settings.maxParticles = std::max(_settings.maxParticles, 1);
    _particles.resize(static_cast<std::size_t>(_settings.maxParticles));
    _count = std::min(_count, _particles.size());
}

// Xorshift step on _rng, then its low 24 bits divided by 2^24. They fit a float exactly, so the
// result can be 0 but stays below 1.
float ParticleSystem::Rand01() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// A one-shot whose emission time is over can be played again while its old particles still fly;
// they stay, and the new burst joins them.
void ParticleSystem::Play() {
    if (_playing && isEmitting()) return;  // already running
    _playing = true;
    _time = 0.0f;
    _emitAccumulator = 0.0f;
    Emit(_settings.burst, gameObject() ? transform()->position() : glm::vec3(0.0f), 0, nullptr);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _count = 0;
    _time = 0.0f;
    _emitAccumulator = 0.0f;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Restart();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Stops without notice when the array is full. Generation 0 follows the chosen shape and the main
// ranges; later generations leave one point in all directions with the sub ranges. Every field is
// written, because a reused slot still holds a dead particle's values.
void ParticleSystem::Emit(int count, const glm::vec3& origin, std::uint8_t generation, const glm::vec3* baseVelocity) {
    const auto& s = _settings;
    const glm::quat rot = gameObject() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
    for (int i = 0; i < count && _count < _particles.size(); ++i) {
        Particle& p = _particles[_count++];
        // Direction by shape, in the object's space.
        glm::vec3 dir;
        const float u = Rand01(), v = Rand01();
        const float theta = 2.0f * std::numbers::pi_v<float> * u;
        float z = 2.0f * v - 1.0f;
        ParticleShape shape = generation > 0 ? ParticleShape::Sphere : s.shape;
        if (shape == ParticleShape::Hemisphere) z = v;
        // An even height between cos(coneAngle) and 1 spreads directions evenly over the cap: at
        // 30 degrees v = 0 gives 1, straight up, and v near 1 gives about 0.866, the rim.
        if (shape == ParticleShape::Cone) z = 1.0f - v * (1.0f - std::cos(glm::radians(s.coneAngle)));
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(theta), z, r * std::sin(theta)};  // z of the sample is "up" (y)
        if (shape == ParticleShape::Disc) dir = {std::cos(theta), 0.15f, std::sin(theta)};
        if (shape == ParticleShape::Point) dir = {0, 1, 0};
        dir = rot * glm::normalize(dir);
        const float speed = generation > 0 ? Rand(s.subSpeedMin, s.subSpeedMax) : Rand(s.speedMin, s.speedMax);
        p.position = origin + (generation > 0 ? glm::vec3(0) : dir * s.shapeRadius * Rand01());
        p.velocity = dir * speed + (baseVelocity ? *baseVelocity * 0.3f : glm::vec3(0));
        p.lifetime = generation > 0 ? Rand(s.subLifetimeMin, s.subLifetimeMax) : Rand(s.lifetimeMin, s.lifetimeMax);
        p.age = 0.0f;
        p.size = Rand(s.sizeMin, s.sizeMax) * (generation > 0 ? 0.8f : 1.0f);
        p.rotation = Rand(0.0f, 6.2831853f);
        p.spinSpeed = Rand(-9.0f, 9.0f);
        p.generation = generation;
        if (s.palette && s.paletteCount > 0) {
            const int k = std::min(static_cast<int>(Rand01() * static_cast<float>(s.paletteCount)), s.paletteCount - 1);
            p.color = s.paletteColors[k];
        } else {
            p.color = glm::mix(s.colorA, s.colorB, Rand01());
        }
        if (generation > 0 && baseVelocity == nullptr) p.color = s.colorA;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const auto& s = _settings;
    if (_playing) {
        _time += dt;
        if (s.looping && _time >= s.duration) {
            // Keeps the overshoot: with a duration of 1, a time of 1.2 wraps to 0.2. The lower
            // limit avoids fmod by zero.
            _time = std::fmod(_time, std::max(s.duration, 1e-3f));
            if (s.burst > 0) Emit(s.burst, transform()->position(), 0, nullptr);
        }
        if (isEmitting() && s.rate > 0.0f) {
            // Carries fractions between steps. At 40 per second and 1/60 s a step adds 0.667: the
            // first emits none, the second reaches 1.333, emits one and keeps 0.333.
            _emitAccumulator += s.rate * dt;
            const int n = static_cast<int>(_emitAccumulator);
            _emitAccumulator -= static_cast<float>(n);
            Emit(n, transform()->position(), 0, nullptr);
        }
    }
    // Without the clamp a long step would reverse the motion: drag 4 with dt 0.3 gives -0.2.
    const float dragFactor = std::max(0.0f, 1.0f - s.drag * dt);
    for (std::size_t i = 0; i < _count;) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Copied because the next line overwrites the slot while the sub-burst still needs
            // these values. The index does not advance afterwards, so the particle swapped in gets
            // its step too.
            const Particle dead = p;
            p = _particles[--_count];  // swap-remove keeps the array dense
            // The generation test keeps sparks from bursting again. New sparks join the end of the
            // live range, so this same loop reaches them and moves them by dt.
            if (dead.generation == 0 && s.subBurst > 0) {
                const Color c = dead.color;
                const std::size_t before = _count;
                Emit(s.subBurst, dead.position, 1, &dead.velocity);
                for (std::size_t k = before; k < _count; ++k) _particles[k].color = c;
            }
            continue;
        }
        p.velocity.y -= s.gravity * dt;
        p.velocity *= dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.spinSpeed * dt;
        ++i;
    }
    // A one-shot counts as playing until its last particle dies, not just until emission ends.
    if (_playing && !s.looping && _time >= s.duration && _count == 0) _playing = false;  // finished
    if (!_playing && _count == 0) _time = 0.0f;
}

}  // namespace engine
