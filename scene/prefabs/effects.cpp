/*
 * Fills in particle settings and, for the two sparkle effects, wraps them in prefabs whose factory
 * creates an object and adds a ParticleSystem to it. Sparkle supplies the shared look and
 * EffectPrefab the packaging, so those two prefabs differ in name and colour alone. ClearConfetti
 * and HeldEffect return bare settings instead, leaving the caller to create the emitter.
 */
#include "scene/prefabs/effects.h"

#include <string>

#include "engine/scene/scene.h"
#include "scene/palette.h"

namespace scene::models {

using engine::GameObject;
using engine::ParticleSettings;
using engine::Scene;
using engine::Transform;
namespace pal = scene::palette;

namespace {

engine::Prefab EffectPrefab(std::string name, ParticleSettings settings) {
    // Overrides whatever the settings held, so both sparkles clean up after themselves. The lambda
    // keeps its own copy of name and settings, since it runs after this call has returned.
    settings.stopAction = engine::ParticleStopAction::Destroy;
    return {name, [name, settings](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& go = scene.CreateGameObject(name, parent);
                go.AddComponent<engine::ParticleSystem>(settings);
                return go;
            }};
}

ParticleSettings Sparkle(engine::Color color) {
    ParticleSettings s;
    s.burst = 40;
    s.maxParticles = 48;
    s.lifetime = 0.9f;
    s.speed = 4.0f;
    s.spread = 60.0f;
    s.radius = 0.6f;
    s.gravity = {0, -3.0f, 0};
    s.startSize = 0.25f;
    s.startColor = color;
    s.endColor = color.WithAlpha(0.0f);
    s.mesh = engine::PrimitiveMesh::Sphere;
    return s;
}

}  // namespace

engine::Prefab ActivatedEffectPrefab() {
    return EffectPrefab("Activated Effect", Sparkle(pal::EFFECT_ACTIVATED));
}

engine::Prefab GradeUpEffectPrefab() {
    return EffectPrefab("Grade Up Effect", Sparkle(pal::EFFECT_GRADE_UP));
}

ParticleSettings ClearConfetti(bool firstStage) {
    ParticleSettings s;
    // The cap stays above the burst in both cases, 160 over 140 and 96 over 80; raise them
    // together.
    s.maxParticles = firstStage ? 160 : 96;
    s.burst = firstStage ? 140 : 80;
    s.lifetime = 2.2f;
    s.speed = firstStage ? 9.0f : 7.0f;
    s.spread = 40.0f;
    s.gravity = {0, -6.0f, 0};
    s.drag = 0.6f;
    s.startSize = 0.22f;
    s.endSize = 0.12f;
    s.startColor = pal::CONFETTI_START;
    s.endColor = pal::CONFETTI_END;
    s.mesh = engine::PrimitiveMesh::Box;
    return s;
}

engine::ParticleSettings HeldEffect(engine::Color start, float speed, engine::Vector3 direction) {
    engine::ParticleSettings s;
    s.maxParticles = 48;
    s.burst = 4;
    // At 30 a second and 0.5 s of life about 15 particles are alive, so the cap of 48 leaves room
    // for the opening burst of 4.
    s.rate = 30.0f;
    s.loop = true;
    s.lifetime = 0.5f;
    s.speed = speed;
    s.direction = direction;
    s.spread = 35.0f;
    s.gravity = {0, -4.0f, 0};
    s.startSize = 0.14f;
    s.endSize = 0.04f;
    s.startColor = start;
    s.endColor = start.WithAlpha(0.0f);
    s.playOnAwake = false;
    return s;
}

}  // namespace scene::models
