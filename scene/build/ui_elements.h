#pragma once
// The pieces the screen UI is made of: rect-placed elements, rounded panels, labels, cards and
// buttons, all under the screen canvas.
#include <string>

#include "engine/math/vector.h"
#include "scene/layout.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace scene::build {

// The screen canvas, a root object; everything else of the UI hangs under it.
engine::Transform& BuildScreenCanvas(engine::Scene& scene);

engine::GameObject& Element(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                            const layout::UiPlace& place);
engine::GameObject& FullScreen(engine::Scene& scene, const std::string& name, engine::Transform& parent);
engine::Image& Panel(engine::GameObject& go, engine::Color color, float cornerRadius, bool shadow = false);
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                    const layout::UiPlace& place, std::string text, float fontSize, engine::Color color,
                    bool bold = true);
// A rounded card with a shadow, the background of a panel's content.
engine::GameObject& Card(engine::Scene& scene, engine::Transform& parent, const layout::UiPlace& place);
// A pill-shaped button named `name` with a white label showing the strings-table key `textKey`.
engine::Button& TextButton(engine::Scene& scene, engine::Transform& parent, const layout::UiPlace& place,
                           const char* name, const char* textKey, engine::Color color);

}  // namespace scene::build
