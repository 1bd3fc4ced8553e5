/*
 * Makes the building blocks of the screen UI. Element is the base: it creates a child object and
 * places its rectangle, and the labels, cards and buttons are built on top of it. Panel works
 * differently, adding an image to an object that already exists, so a caller makes the element
 * first and then gives it a background. The helpers return references to what they made so that
 * callers can adjust it further.
 */
#include "scene/build/ui_elements.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;
namespace pal = scene::palette;

Transform& BuildScreenCanvas(Scene& scene) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    return canvas.transform();
}

GameObject& Element(Scene& scene, const std::string& name, Transform& parent, const lay::UiPlace& place) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<engine::RectTransform>().Place(place.anchor, place.size, place.offset);
    return go;
}

GameObject& FullScreen(Scene& scene, const std::string& name, Transform& parent) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    // Takes its size from the parent instead of a UiPlace, so it suits overlays that must cover
    // whatever the screen size is.
    go.AddComponent<engine::RectTransform>().Stretch();
    return go;
}

// Adds a new image on each call, so call it once per object. A radius of 0 gives square corners,
// and half the object's height gives a pill.
engine::Image& Panel(GameObject& go, engine::Color color, float cornerRadius, bool shadow) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.shadow = shadow;
    return image;
}

engine::Text& Label(Scene& scene, const std::string& name, Transform& parent, const lay::UiPlace& place,
                    std::string text, float fontSize, engine::Color color, bool bold) {
    // The text gets a child object of its own, which leaves the parent free to carry a background
    // image.
    GameObject& go = Element(scene, name, parent, place);
    auto& label = go.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

GameObject& Card(Scene& scene, Transform& parent, const lay::UiPlace& place) {
    GameObject& card = Element(scene, "Card", parent, place);
    Panel(card, pal::UI_CARD, lay::CARD_CORNER_RADIUS, true);
    return card;
}

// The label is created empty and then bound to its key. It must stay the button's first child,
// because the settings panel fetches it by that position.
engine::Button& TextButton(Scene& scene, Transform& parent, const lay::UiPlace& place, const char* name,
                           const char* textKey, engine::Color color) {
    GameObject& go = Element(scene, name, parent, place);
    Panel(go, color, place.size.y * 0.5f, true);
    Label(scene, "Text", go.transform(), {lay::CENTRE, place.size, {}}, "", lay::BUTTON_FONT_SIZE,
          engine::Color::White())
        .SetKey(textKey);
    return go.AddComponent<engine::Button>();
}

}  // namespace scene::build
