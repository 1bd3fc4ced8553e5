/*
 * Moves parts of an object's tree by sine waves, each clip weighted by how far it has blended in.
 * Start turns the clips' parameter names and part paths into indices, and LateUpdate then moves
 * the weights towards 0 or 1 and sums the clips of each part into one offset. What was added is
 * remembered per part, so the next frame can take it back before adding its own. Clips must
 * therefore be added before Start, while parameters may be set at any time.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace engine {

Animator::Animator(std::vector<AnimatorClip> clips) {
    for (AnimatorClip& clip : clips) AddClip(std::move(clip));
}

void Animator::AddParameter(std::string_view name, bool value) {
    // A name already present keeps its value, so clips can share a parameter, and one added
    // earlier as true is not reset by AddClip.
    if (name.empty() || ParameterId(name) >= 0) return;
    _parameters.push_back({std::string(name), value});
}

void Animator::AddClip(AnimatorClip clip) {
    if (_started) {
        log::Warning("animator on '{}': a clip added after Start is ignored", gameObject().Name());
        return;
    }
    AddParameter(clip.parameter);
    ClipState state;
    state.clip = std::move(clip);
    _clips.push_back(std::move(state));
    // Room for each clip's part now, as the model is built: Start finds the parts in a later frame,
    // which makes nothing and so allocates nothing.
    _parts.reserve(_clips.size());
}

int Animator::ParameterId(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int id = ParameterId(name);
    // One flag serves all names: after the first unknown name, others on this animator are ignored
    // silently.
    if (id < 0 && !_warnedUnknown) {
        _warnedUnknown = true;
        log::Warning("animator on '{}': no parameter '{}'", gameObject().Name(), name);
    }
    SetBool(id, value);
}

void Animator::SetBool(int id, bool value) {
    if (id < 0 || id >= static_cast<int>(_parameters.size())) return;
    _parameters[static_cast<size_t>(id)].value = value;
}

bool Animator::GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }

bool Animator::GetBool(int id) const {
    if (id < 0 || id >= static_cast<int>(_parameters.size())) return false;
    return _parameters[static_cast<size_t>(id)].value;
}

int Animator::PartIndex(Transform& t) {
    // Clips that move the same object share one Part, so their offsets are summed and taken back
    // together rather than overwriting each other's record.
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i].object.Get() == &t.gameObject()) return static_cast<int>(i);
    }
    Part part;
    part.object = Ref<GameObject>(t.gameObject());
    _parts.push_back(part);
    return static_cast<int>(_parts.size() - 1);
}

void Animator::Start() {
    _started = true;
    for (ClipState& state : _clips) {
        state.parameter = ParameterId(state.clip.parameter);
        Transform* t = &transform();
        std::string_view path = state.clip.part;
        // Takes one path step per turn: "Body/ArmL" finds "Body", leaves "ArmL", then finds that
        // below it and ends with an empty path. An empty path stays at the animator's own object.
        while (t && !path.empty()) {
            const size_t slash = path.find('/');
            t = t->Find(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        if (!t) {
            log::Warning("animator on '{}': no part '{}'", gameObject().Name(), state.clip.part);
            // The clip keeps part -1, which matches no index in LateUpdate, so it moves nothing.
            continue;
        }
        state.part = PartIndex(*t);
        // A clip already wanted at start shows at once rather than fading in from rest.
        state.weight = ClipWanted(state) ? 1.0f : 0.0f;
    }
}

bool Animator::ClipWanted(const ClipState& c) const {
    if (c.clip.parameter.empty()) return true;
    return GetBool(c.parameter) == c.clip.whenTrue;
}

void Animator::LateUpdate() {
    const float dt = time().deltaTime * speed;
    _time += dt;
    // The weight change for this frame: with a blend of 0.15 s and dt of 0.03 s it is 0.2, a full
    // fade in five frames. A blend time of zero switches at once. The animator's speed scales the
    // fade as well as the wave.
    const float step = blendSeconds > 0 ? dt / blendSeconds : 1.0f;
    for (ClipState& c : _clips) {
        const float target = ClipWanted(c) ? 1.0f : 0.0f;
        c.weight = c.weight < target ? std::min(target, c.weight + step) : std::max(target, c.weight - step);
    }

    for (size_t p = 0; p < _parts.size(); ++p) {
        Part& part = _parts[p];
        GameObject* object = part.object.Get();
        if (!object) continue;
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale{};
        for (const ClipState& c : _clips) {
            if (c.part != static_cast<int>(p) || c.weight <= 0.0f) continue;
            // All clips read the same clock, which runs on while they are faded out, so their
            // phases keep their relation. At frequency 1 and phase 0, a time of 0.25 s gives a
            // sine of 1, the full amplitude.
            const double angle = 2.0 * mathf::PI * c.clip.frequency * _time + c.clip.phase * mathf::DEG2RAD;
            const float wave = c.clip.amplitude * c.weight * static_cast<float>(std::sin(angle));
            switch (c.clip.kind) {
            case ClipKind::Bob:
            case ClipKind::OscillatePosition: position += c.clip.axis * wave; break;
            // Rotations do not commute, so swings on one part combine in the order the clips were
            // added.
            case ClipKind::Swing: rotation = rotation * Quaternion::AngleAxis(wave, c.clip.axis); break;
            case ClipKind::OscillateScale: scale += c.clip.axis * wave; break;
            }
        }
        // At rest before and after (no clip of this part showing, nothing of last frame's to take
        // back): the part is left as game code left it, its transform and what hangs below clean.
        if (position == Vector3{} && rotation == Quaternion{} && scale == Vector3{} && part.position == Vector3{} &&
            part.rotation == Quaternion{} && part.scale == Vector3{})
            continue;
        Transform& t = object->transform();
        // Only the difference between the two offsets reaches the part: at 5.0 with 0.1 from last
        // frame and 0.06 now, it goes to 4.96, and a move made by game code in between is kept.
        t.SetLocalPosition(t.LocalPosition() - part.position + position);
        // The old swing was multiplied on the right, so its inverse must go there too, before the
        // new one. Normalizing keeps rounding errors from piling up over the frames.
        t.SetLocalRotation((t.LocalRotation() * part.rotation.Inverse() * rotation).Normalized());
        t.SetLocalScale(t.LocalScale() - part.scale + scale);
        part.position = position;
        part.rotation = rotation;
        part.scale = scale;
    }
}

}  // namespace engine
