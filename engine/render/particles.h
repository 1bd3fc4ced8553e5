#pragma once
// Small bursts and streams of primitive meshes: sparks, dough puffs, coins. Each ParticleSystem is
// made from a ParticleSettings template; ParticleWorld moves every live particle after Update with
// scaled time (pause stops them) and draws them with instanced primitive meshes. Storage is sized
// once from maxParticles, so a playing system allocates nothing per frame.
// Particles live in world space: they stay where they were emitted when the emitter moves.
#include <cstdint>
#include <vector>

#include "engine/math/random.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleSettings {
    int maxParticles = 64;
    int burst = 16;          // emitted at once when playing starts (and at each loop)
    float rate = 0.0f;       // per second while emitting
    float duration = 1.0f;   // seconds of emission
    bool loop = false;
    float lifetime = 1.0f;
    float lifetimeVariation = 0.2f;  // fraction either way
    float speed = 3.0f;
    float speedVariation = 0.3f;     // fraction either way
    Vector3 direction{0, 1, 0};      // emitter-local
    float spread = 30.0f;            // cone half-angle around direction, degrees
    float radius = 0.0f;             // emission sphere around the emitter
    Vector3 gravity{0, -9.81f, 0};
    float drag = 0.0f;               // velocity lost per second, as a fraction
    float startSize = 0.2f;
    float endSize = 0.0f;
    float sizeVariation = 0.2f;      // fraction either way
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    PrimitiveMesh mesh = PrimitiveMesh::Sphere;
    bool unlit = true;
    bool playOnAwake = true;
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t seed = 0;  // 0: drawn from the scene's random source, so it follows the run's seed
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position{};
        Vector3 velocity{};
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSettings& s) : settings(s) {}

    // Creates an object at `position` that plays `settings` once it is awake.
    static ParticleSystem& Spawn(Scene& scene, const ParticleSettings& settings, Vector3 position,
                                 Transform* parent = nullptr);

    ParticleSettings settings;

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool IsEmitting() const { return _emitting; }
    // Emitting or with particles still in flight.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Used by ParticleWorld.
    void Simulate(float dt);
    void Draw(Renderer& renderer) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    float Random01();
    float Vary(float value, float fraction);
    Vector3 RandomDirection();

    std::vector<Particle> _particles;
    Random _random;
    float _elapsed = 0;
    float _emitDebt = 0;
    bool _emitting = false;
    bool _burstPending = false;
    bool _played = false;
    bool _stopHandled = false;
};

class ParticleWorld : public SceneSystem, public RenderContributor {
public:
    static constexpr int RENDER_ORDER = 10;

    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    size_t SystemCount() const;

    void AfterUpdate(float scaledDt) override;
    int RenderOrder() const override { return RENDER_ORDER; }
    void Contribute(Renderer& renderer, const CameraView& camera, int width, int height) override;

private:
    std::vector<Ref<ParticleSystem>> _systems;
    bool _walking = false;
};

}  // namespace engine
