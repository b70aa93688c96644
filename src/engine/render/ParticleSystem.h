#pragma once
// Simple CPU particles: bursts and continuous emitters with gravity, drag, colour ranges,
// fading and shrinking, and secondary bursts where a particle dies (fireworks). Storage is
// fixed at the system's capacity, so playing allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ParticleShape : std::uint8_t { Point, Sphere, Hemisphere, Cone, Disc };

struct ParticleSettings {
    float duration = 1.0f;   // emission time of one play
    bool looping = false;
    float rate = 0.0f;       // particles per second while emitting
    int burst = 30;          // particles at the start of a play
    int maxParticles = 256;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 2.0f, speedMax = 4.0f;
    float sizeMin = 0.1f, sizeMax = 0.2f;
    float endSize = 0.0f;    // size multiplier at the end of life
    Color colorA{1, 0.9f, 0.3f, 1}, colorB{1, 0.5f, 0.1f, 1};
    bool palette = false;    // pick one of the palette colours instead of a blend of A and B
    Color paletteColors[6] = {};
    int paletteCount = 0;
    float gravity = 0.0f;    // units per second squared, downwards
    float drag = 0.0f;       // per second
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees around +y
    bool fadeOut = true;
    bool spin = false;        // flat spinning flakes (confetti)
    bool stretch = false;     // streaks along the velocity (sparks)
    bool additive = false;
    SpritePtr sprite;         // defaults to a soft dot
    // Fireworks: each particle bursts into `subBurst` particles when it dies.
    int subBurst = 0;
    float subSpeedMin = 2.0f, subSpeedMax = 3.5f;
    float subLifetimeMin = 0.6f, subLifetimeMax = 1.1f;
    bool worldSpace = true;   // particles stay where emitted when the object moves

    static ParticleSettings Sparks();
    static ParticleSettings Confetti();
    static ParticleSettings Blast();
    static ParticleSettings Firework();
};

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position, velocity;
        Color color;
        float age, lifetime, size, rotation, spinSpeed;
        std::uint8_t generation;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    void SetSettings(const ParticleSettings& s);
    const ParticleSettings& settings() const { return _settings; }

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Restart() {
        Clear();
        Play();
    }
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && (_settings.looping || _time < _settings.duration); }
    // Still emitting or particles still alive (a pool takes back only dead effects).
    bool IsAlive() const { return isEmitting() || _count > 0; }
    std::size_t particleCount() const { return _count; }
    const Particle* particles() const { return _particles.data(); }

    bool playOnEnable = false;

    // Advances by dt (the component's Update uses Time::deltaTime).
    void Simulate(float dt);

    void Update() override;
    void OnEnable() override;

    std::size_t _registrySlot = static_cast<std::size_t>(-1);

private:
    void Emit(int count, const glm::vec3& origin, std::uint8_t generation, const glm::vec3* baseVelocity);
    float Rand01();
    float Rand(float a, float b) { return a + (b - a) * Rand01(); }

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    std::size_t _count = 0;
    float _time = 0.0f;
    float _emitAccumulator = 0.0f;
    bool _playing = false;
    std::uint32_t _rng;
};

}  // namespace engine
