/*
 * Emits, moves and draws short-lived particles. A ParticleSystem owns its particles and registers
 * with the scene's ParticleWorld while enabled; the world steps each active system in AfterUpdate
 * and draws it in Contribute. Play and Stop only change state, and emission happens inside
 * Simulate. The world must be in the scene before a system is enabled, because OnEnable is the
 * only place that registers it.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// [SECTION] ParticleSystem

ParticleSystem& ParticleSystem::Spawn(Scene& scene, const ParticleSettings& settings, Vector3 position,
                                      Transform* parent) {
    return scene.Construct([&]() -> ParticleSystem& {
        GameObject& object = scene.CreateGameObject("Particles", parent);
        object.transform().SetPosition(position);
        ParticleSystem& system = object.AddComponent<ParticleSystem>(settings);
        // Overrides the template, and must be set before Awake reads it.
        system.settings.playOnAwake = true;
        return system;
    });
}

void ParticleSystem::Awake() {
    // Emit stops at the same limit, so adding particles does not reallocate unless maxParticles is
    // raised later.
    _particles.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    // Each emitter draws its own seed, so two made in the same frame do not spray in step.
    _random.Seed(settings.seed ? settings.seed : scene().GetRandom().NextUInt());
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (ParticleWorld* world = scene().GetSystem<ParticleWorld>()) world->Register(*this);
    else log::Warning("particles on '{}' stay still: the scene has no ParticleWorld", gameObject().Name());
}

void ParticleSystem::OnDisable() {
    if (ParticleWorld* world = scene().GetSystem<ParticleWorld>()) world->Unregister(*this);
}

// Restarts the clock and queues a burst for the next Simulate. Particles in flight are kept, and
// the stop action can fire again.
void ParticleSystem::Play() {
    _emitting = true;
    _burstPending = true;
    _played = true;
    _stopHandled = false;
    _elapsed = 0;
    _emitDebt = 0;
}

// The stop action is not run here; a later Simulate runs it once no particles are left.
void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    _burstPending = false;
    if (clear) _particles.clear();
}

float ParticleSystem::Random01() { return _random.Value(); }

// Scales by a factor within 1 ± fraction: 3.0 with 0.3 ranges from 2.1 to 3.9.
float ParticleSystem::Vary(float value, float fraction) { return value * (1.0f + fraction * (Random01() * 2.0f - 1.0f)); }

Vector3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap of half-angle `spread` around +y, then turned onto the axis.
    const float spread = mathf::Clamp(settings.spread, 0.0f, 180.0f) * mathf::DEG2RAD;
    const float cosMax = std::cos(spread);
    // The area of a cap grows evenly with the cosine, so the cosine is drawn rather than the
    // angle, which would crowd directions around the axis. A spread of 180 gives cosMax -1, the
    // whole sphere.
    const float cosTheta = mathf::Lerp(1.0f, cosMax, Random01());
    // Rounding can push the difference just below zero, and its root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * 2.0f * mathf::PI;
    const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    Vector3 axis = settings.direction.SqrMagnitude() > 0 ? settings.direction.Normalized() : Vector3::Up();
    axis = transform().TransformDirection(axis);
    return Quaternion::FromToRotation(Vector3::Up(), axis) * local;
}

// Particles beyond the limit are dropped, not queued: Simulate subtracts them from the debt either
// way.
void ParticleSystem::Emit(int count) {
    const Vector3 origin = transform().Position();
    const size_t capacity = static_cast<size_t>(std::max(0, settings.maxParticles));
    for (int i = 0; i < count && _particles.size() < capacity; ++i) {
        Particle p;
        const Vector3 dir = RandomDirection();
        p.position = origin;
        // The offset follows the flight direction, so a narrow spread fills only a cone of the
        // sphere, more densely near the emitter.
        if (settings.radius > 0) p.position += dir * (settings.radius * Random01());
        p.velocity = dir * Vary(settings.speed, settings.speedVariation);
        // A variation of 1 or more could reach zero or less; the floor keeps Draw's age / lifetime
        // valid.
        p.lifetime = std::max(0.01f, Vary(settings.lifetime, settings.lifetimeVariation));
        p.size = Vary(1.0f, settings.sizeVariation);
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // With time stopped, a pending burst and the stop action wait too.
    if (dt <= 0.0f) return;
    // Age and move what is in flight first, so particles born this frame start at the emitter.
    const float damping = settings.drag > 0 ? std::max(0.0f, 1.0f - settings.drag * dt) : 1.0f;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged this
            // frame. Particle order is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity is updated before position. Drag 2 at dt 0.1 keeps 80% of it, and the clamp at
        // zero stops a long step from reversing the motion.
        p.velocity = (p.velocity + settings.gravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }

    if (_emitting) {
        if (_burstPending) {
            Emit(settings.burst);
            _burstPending = false;
        }
        // Fractions carry over between frames: at rate 10 and dt 0.06 the debt goes 0.6, then 1.2,
        // which emits one and keeps 0.2.
        _emitDebt += settings.rate * dt;
        const int due = static_cast<int>(_emitDebt);
        if (due > 0) {
            Emit(due);
            _emitDebt -= static_cast<float>(due);
        }
        _elapsed += dt;
        if (_elapsed >= settings.duration) {
            if (settings.loop) {
                // Keeps the overshoot, so 1.25 of a 1 second loop continues from 0.25. The floor
                // avoids a modulo by zero.
                _elapsed = std::fmod(_elapsed, std::max(0.001f, settings.duration));
                _burstPending = settings.burst > 0;
            } else {
                _emitting = false;
            }
        }
    }

    // A system that never played is left alone, and the action runs once per Play.
    if (_played && !IsAlive() && !_stopHandled) {
        _stopHandled = true;
        if (settings.stopAction == ParticleStopAction::Destroy) scene().Destroy(gameObject());
        else if (settings.stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
    }
}

void ParticleSystem::Draw(Renderer& renderer) const {
    if (_particles.empty()) return;
    const MeshId mesh = renderer.GetPrimitive(settings.mesh);
    Material material;
    material.unlit = settings.unlit;
    Matrix4 model;
    for (const Particle& p : _particles) {
        const float t = mathf::Clamp01(p.age / p.lifetime);
        const float size = mathf::Lerp(settings.startSize, settings.endSize, t) * p.size;
        if (size <= 0.0f) continue;
        material.color = {mathf::Lerp(settings.startColor.r, settings.endColor.r, t),
                          mathf::Lerp(settings.startColor.g, settings.endColor.g, t),
                          mathf::Lerp(settings.startColor.b, settings.endColor.b, t),
                          mathf::Lerp(settings.startColor.a, settings.endColor.a, t)};
        if (material.color.a <= 0.0f) continue;
        // Only the uniform scale and the translation differ between particles, so one matrix
        // serves the whole loop.
        model.m[0] = size;
        model.m[5] = size;
        model.m[10] = size;
        model.m[12] = p.position.x;
        model.m[13] = p.position.y;
        model.m[14] = p.position.z;
        renderer.DrawMesh(mesh, material, model);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] ParticleWorld

void ParticleWorld::Register(ParticleSystem& system) {
    // A second entry would step and draw the system twice per frame.
    for (const Ref<ParticleSystem>& s : _systems) {
        if (s == &system) return;
    }
    _systems.push_back(Ref<ParticleSystem>(system));
}

void ParticleWorld::Unregister(ParticleSystem& system) {
    // A system may switch itself off from inside the walk (stop action): blank it now, compact later.
    for (Ref<ParticleSystem>& s : _systems) {
        if (s == &system) s.Reset();
    }
    // Erasing during the walk would shift entries under AfterUpdate's index and its fixed count;
    // it compacts the list itself afterwards.
    if (!_walking) std::erase_if(_systems, [](const Ref<ParticleSystem>& s) { return !s; });
}

size_t ParticleWorld::SystemCount() const {
    return static_cast<size_t>(std::count_if(_systems.begin(), _systems.end(), [](const Ref<ParticleSystem>& s) { return bool(s); }));
}

void ParticleWorld::AfterUpdate(float scaledDt) {
    _walking = true;
    // The count is taken up front, so a system registered during the walk first moves next frame.
    // Indexing stays valid if that registration reallocates the list.
    for (size_t i = 0, n = _systems.size(); i < n; ++i) {
        ParticleSystem* system = _systems[i].Get();
        if (system && system->IsActiveAndEnabled()) system->Simulate(scaledDt);
    }
    _walking = false;
    std::erase_if(_systems, [](const Ref<ParticleSystem>& s) { return !s; });
}

void ParticleWorld::Contribute(Renderer& renderer, const CameraView& /*camera*/, int /*width*/, int /*height*/) {
    for (const Ref<ParticleSystem>& ref : _systems) {
        const ParticleSystem* system = ref.Get();
        if (system && system->IsActiveAndEnabled()) system->Draw(renderer);
    }
}

}  // namespace engine
