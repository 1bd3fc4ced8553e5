#pragma once
// Particle effects: bursts that the game instantiates and that destroy themselves when done, and
// the stage-clear confetti that the scene keeps switched off until a stage is cleared.
#include "engine/render/particles.h"
#include "engine/scene/prefab.h"

namespace scene::models {

// Green sparkles where something is built.
engine::Prefab ActivatedEffectPrefab();
// Gold sparkles where a grade rises.
engine::Prefab GradeUpEffectPrefab();
// An emitter its owner starts and stops: it runs until told, and starts silent.
engine::ParticleSettings HeldEffect(engine::Color start, float speed, engine::Vector3 direction);
// The first stage's clear is celebrated with a bigger burst.
engine::ParticleSettings ClearConfetti(bool firstStage);

}  // namespace scene::models
