#include "scene/build/item_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "core/master_data.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scene/build/ui_elements.h"
#include "scene/palette.h"

namespace scene::build {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

constexpr Color PIECE_OUTLINE = Color::Hex(0x3B2A20, 0.55f);
constexpr Color ICON_GROUND = Color::Hex(0xFFF7E8);
constexpr Color STAR = Color::Hex(0xFFC93C);

// Everything of an icon is in units of its size: (0, 0) is its centre, 1 its width.
class IconPainter {
public:
    IconPainter(engine::Scene& scene, Transform& root, float size) : _scene(scene), _root(root), _size(size) {}

    GameObject& Box(Vector2 at, Vector2 size, Color color, float roundness = 0.0f) {
        GameObject& element = Element(_scene, "Part", _root, {lay::CENTRE, size * _size, at * _size});
        const float shorter = std::min(size.x, size.y) * _size;
        Panel(element, color, shorter * 0.5f * roundness).raycastTarget = false;
        return element;
    }
    GameObject& Disc(Vector2 at, float diameter, Color color) { return Box(at, {diameter, diameter}, color, 1.0f); }
    // A shape with a thin dark edge, so a red piece still reads on red sauce.
    void Outlined(Vector2 at, Vector2 size, Color color, float roundness) {
        const float edge = 0.025f;
        Box(at, {size.x + edge * 2.0f, size.y + edge * 2.0f}, PIECE_OUTLINE, roundness);
        Box(at, size, color, roundness);
    }
    void Glyph(Vector2 at, float size, const char* text, Color color) {
        auto& label = Label(_scene, "Glyph", _root, {lay::CENTRE, Vector2{size, size} * _size, at * _size}, text,
                            size * _size * 0.8f, color);
        label.raycastTarget = false;
    }

private:
    engine::Scene& _scene;
    Transform& _root;
    float _size;
};

// One kitchen piece of a topping, `d` across: its colour and a shape of its own.
void ToppingPiece(IconPainter& paint, int topping, Vector2 at, float d) {
    const Color color =
        topping >= 0 && topping < static_cast<int>(std::size(pal::TOPPINGS)) ? pal::TOPPINGS[topping] : Color::White();
    switch (topping) {
        case 0:  // salami: a round slice with a fleck of fat
            paint.Outlined(at, {d, d}, color, 1.0f);
            paint.Disc(at + Vector2{d * 0.18f, d * 0.12f}, d * 0.24f, Color::Hex(0xF2B8A8));
            break;
        case 1:  // herb: a leaf
            paint.Outlined(at, {d * 1.15f, d * 0.6f}, color, 1.0f);
            break;
        case 2:  // cheese: a cube
            paint.Outlined(at, {d * 0.85f, d * 0.85f}, color, 0.3f);
            break;
        case 3:  // tomato: a slice with its pale flesh
            paint.Outlined(at, {d, d}, color, 1.0f);
            paint.Disc(at, d * 0.55f, Color::Hex(0xF7A38C));
            break;
        case 4:  // onion: a ring
            paint.Outlined(at, {d, d}, color, 1.0f);
            paint.Disc(at, d * 0.5f, Color::Hex(0xB8A6C9));
            break;
        case 5:  // paprika: a strip
            paint.Outlined(at, {d * 1.25f, d * 0.45f}, color, 1.0f);
            break;
        default:
            paint.Outlined(at, {d, d}, color, 1.0f);
            break;
    }
}

// The pieces of a pizza kind's recipe, one topping index per piece, the slots taking turns so the
// colours mix over the pizza. Empty for a kind without a row or without toppings.
std::vector<int> RecipePieces(int pizzaIndex) {
    static constexpr int MOST_PIECES = 17;  // what the crust holds at the smaller size
    std::vector<int> pieces;
    const auto& slots = MasterData::ToppingOfStage();
    const auto& counts = MasterData::ToppingCountOfStage();
    if (pizzaIndex < 0 || pizzaIndex >= static_cast<int>(slots.size()) ||
        pizzaIndex >= static_cast<int>(counts.size()) || slots[pizzaIndex].empty() || counts[pizzaIndex].empty()) {
        return pieces;
    }
    std::array<int, 3> left{};
    std::array<int, 3> topping{};
    for (size_t slot = 0; slot < 3; ++slot) {
        topping[slot] = ItemTypeExtension::GetToppingIndex(slots[pizzaIndex].front()[slot]);
        left[slot] = topping[slot] >= 0 ? std::max(1, counts[pizzaIndex].front()[slot]) : 0;
    }
    for (bool placed = true; placed && static_cast<int>(pieces.size()) < MOST_PIECES;) {
        placed = false;
        for (size_t slot = 0; slot < 3 && static_cast<int>(pieces.size()) < MOST_PIECES; ++slot) {
            if (left[slot] <= 0) continue;
            --left[slot];
            pieces.push_back(topping[slot]);
            placed = true;
        }
    }
    return pieces;
}

// The topping kinds of a pizza kind's recipe, in index order, without counts.
std::vector<int> RecipeToppings(int pizzaIndex) {
    std::vector<int> toppings;
    const auto& slots = MasterData::ToppingOfStage();
    if (pizzaIndex < 0 || pizzaIndex >= static_cast<int>(slots.size()) || slots[pizzaIndex].empty()) return toppings;
    for (const ItemType slot : slots[pizzaIndex].front()) {
        if (const int topping = ItemTypeExtension::GetToppingIndex(slot); topping >= 0) toppings.push_back(topping);
    }
    std::sort(toppings.begin(), toppings.end());
    toppings.erase(std::unique(toppings.begin(), toppings.end()), toppings.end());
    return toppings;
}

// A kind whose toppings an earlier kind already has (the house special takes the salami pizza's
// tomato, cheese and salami, only more of them): drawn alike, the two would differ only in how
// full they are, and a stage sells both side by side.
bool RepeatsAnEarlierRecipe(int pizzaIndex) {
    const std::vector<int> own = RecipeToppings(pizzaIndex);
    if (own.empty()) return false;
    for (int earlier = 0; earlier < pizzaIndex; ++earlier) {
        if (RecipeToppings(earlier) == own) return true;
    }
    return false;
}

// Where the n pieces of a pizza lie: an outer ring, then an inner ring, then the centre.
std::vector<Vector2> PieceSpots(int count) {
    std::vector<Vector2> spots;
    const int outer = count <= 5 ? count : std::min(10, (count * 5 + 7) / 8);
    const int inner = std::min(6, count - outer);
    const auto ring = [&spots](int n, float radius, float turn) {
        for (int i = 0; i < n; ++i) {
            const float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            spots.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
        }
    };
    ring(outer, count <= 5 ? 0.2f : 0.26f, 0.4f);
    ring(inner, 0.12f, 0.9f);
    if (count > outer + inner) spots.push_back({0.0f, 0.0f});
    return spots;
}

void PaintStar(IconPainter& paint);

void PaintPizza(IconPainter& paint, int pizzaIndex) {
    // A repeated recipe is the special of its toppings: a gold rim and a star.
    const bool special = RepeatsAnEarlierRecipe(pizzaIndex);
    paint.Disc({}, 1.0f, special ? STAR : pal::UI_ICON_RIM);
    paint.Disc({}, special ? 0.84f : 0.9f, pal::CRUST);
    paint.Disc({}, 0.72f, pal::SAUCE);
    const std::vector<int> pieces = RecipePieces(pizzaIndex);
    if (pieces.empty()) {
        // The plain pizza: sauce and cheese, as the factory bakes it.
        paint.Disc({}, 0.52f, pal::CHEESE);
        return;
    }
    const std::vector<Vector2> spots = PieceSpots(static_cast<int>(pieces.size()));
    const float d = pieces.size() > 12 ? 0.12f : pieces.size() > 5 ? 0.14f : 0.18f;
    for (size_t i = 0; i < pieces.size() && i < spots.size(); ++i) ToppingPiece(paint, pieces[i], spots[i], d);
    if (special) PaintStar(paint);
}

void PaintSwatch(IconPainter& paint, Color color) {
    paint.Disc({}, 1.0f, pal::UI_ICON_RIM);
    paint.Disc({}, 0.8f, color);
}

void PaintMill(IconPainter& paint) {
    paint.Box({0.0f, -0.14f}, {0.36f, 0.5f}, pal::STONE, 0.2f);
    paint.Box({0.0f, 0.12f}, {0.46f, 0.14f}, pal::ROOF_BLUE, 0.6f);
    paint.Box({0.0f, -0.28f}, {0.12f, 0.18f}, pal::WOOD_DARK, 0.3f);
    // The sails: a cross on the hub.
    paint.Box({0.0f, 0.12f}, {0.78f, 0.08f}, pal::WOOD, 1.0f);
    paint.Box({0.0f, 0.12f}, {0.08f, 0.78f}, pal::WOOD, 1.0f);
    paint.Disc({0.0f, 0.12f}, 0.13f, pal::WOOD_DARK);
}

void PaintFactory(IconPainter& paint) {
    paint.Box({0.24f, 0.12f}, {0.1f, 0.24f}, pal::METAL_DARK, 0.2f);  // chimney
    paint.Box({0.0f, -0.14f}, {0.64f, 0.36f}, pal::WALL_CREAM, 0.15f);
    paint.Box({0.0f, 0.08f}, {0.72f, 0.14f}, pal::ROOF_RED, 0.6f);
    paint.Box({0.0f, -0.22f}, {0.14f, 0.2f}, pal::WOOD, 0.2f);
    paint.Box({-0.2f, -0.14f}, {0.12f, 0.1f}, pal::ROOF_BLUE, 0.3f);
    paint.Box({0.2f, -0.14f}, {0.12f, 0.1f}, pal::ROOF_BLUE, 0.3f);
}

void PaintTractor(IconPainter& paint) {
    paint.Box({0.06f, -0.02f}, {0.56f, 0.2f}, pal::ROOF_GREEN, 0.3f);
    paint.Box({-0.12f, 0.16f}, {0.22f, 0.22f}, pal::ROOF_GREEN, 0.2f);
    paint.Box({-0.12f, 0.17f}, {0.14f, 0.12f}, pal::WALL_CREAM, 0.2f);
    paint.Box({0.24f, 0.14f}, {0.06f, 0.16f}, pal::METAL_DARK, 0.3f);  // exhaust
    paint.Disc({-0.16f, -0.16f}, 0.34f, pal::TYRE);
    paint.Disc({-0.16f, -0.16f}, 0.14f, pal::METAL);
    paint.Disc({0.24f, -0.2f}, 0.22f, pal::TYRE);
    paint.Disc({0.24f, -0.2f}, 0.09f, pal::METAL);
}

void PaintMinecart(IconPainter& paint) {
    paint.Box({0.0f, -0.3f}, {0.86f, 0.05f}, pal::RAIL);
    paint.Disc({0.0f, 0.06f}, 0.3f, pal::WHEAT);  // its load
    paint.Box({0.0f, -0.04f}, {0.6f, 0.26f}, pal::METAL, 0.2f);
    paint.Box({0.0f, 0.08f}, {0.68f, 0.06f}, pal::METAL_DARK, 1.0f);
    paint.Disc({-0.18f, -0.22f}, 0.16f, pal::TYRE);
    paint.Disc({0.18f, -0.22f}, 0.16f, pal::TYRE);
}

void PaintWorker(IconPainter& paint) {
    paint.Box({0.0f, -0.24f}, {0.46f, 0.36f}, pal::APRON, 0.6f);
    paint.Disc({0.0f, 0.06f}, 0.3f, pal::SKIN);
    paint.Box({0.0f, 0.26f}, {0.3f, 0.16f}, pal::CHEF_WHITE, 0.8f);
    paint.Disc({-0.06f, 0.07f}, 0.04f, pal::UI_INK);
    paint.Disc({0.06f, 0.07f}, 0.04f, pal::UI_INK);
}

void PaintScooter(IconPainter& paint) {
    paint.Box({0.22f, 0.02f}, {0.06f, 0.5f}, pal::METAL_DARK, 1.0f);
    paint.Box({0.16f, 0.26f}, {0.22f, 0.06f}, pal::METAL_DARK, 1.0f);
    paint.Box({-0.02f, -0.2f}, {0.56f, 0.08f}, pal::SCOOTER, 1.0f);
    paint.Disc({-0.26f, -0.26f}, 0.16f, pal::TYRE);
    paint.Disc({0.22f, -0.26f}, 0.16f, pal::TYRE);
}

void PaintBike(IconPainter& paint) {
    for (const float x : {-0.22f, 0.22f}) {
        paint.Disc({x, -0.14f}, 0.34f, pal::TYRE);
        paint.Disc({x, -0.14f}, 0.22f, ICON_GROUND);
    }
    paint.Box({0.0f, -0.04f}, {0.42f, 0.07f}, pal::BIKE, 1.0f);
    paint.Box({-0.06f, 0.08f}, {0.07f, 0.26f}, pal::BIKE, 1.0f);
    paint.Box({-0.08f, 0.22f}, {0.18f, 0.06f}, pal::UI_INK, 1.0f);    // saddle
    paint.Box({0.18f, 0.14f}, {0.06f, 0.3f}, pal::METAL_DARK, 1.0f);  // fork
    paint.Box({0.2f, 0.28f}, {0.16f, 0.05f}, pal::METAL_DARK, 1.0f);  // handlebar
}

// A raised maximum grade: the facility with a star in its corner.
void PaintStar(IconPainter& paint) {
    paint.Disc({0.3f, 0.3f}, 0.36f, pal::UI_INK);
    paint.Disc({0.3f, 0.3f}, 0.3f, STAR);
    paint.Glyph({0.3f, 0.3f}, 0.3f, "\u2605", Color::White());
}

void PaintCoin(IconPainter& paint, Vector2 at, float diameter) {
    paint.Disc(at, diameter, Color::Hex(0xC98F1A));
    paint.Disc(at, diameter * 0.74f, pal::COIN);
    paint.Box(at, {diameter * 0.14f, diameter * 0.42f}, Color::Hex(0xC98F1A), 1.0f);
}

// An arrow pointing down (`down`) or up over a tray: stem, a head of two bars, the tray below.
void PaintArrowTray(IconPainter& paint, bool down) {
    const Color ink = pal::UI_INK;
    paint.Box({0.0f, -0.3f}, {0.62f, 0.1f}, ink, 1.0f);
    paint.Box({-0.27f, -0.22f}, {0.08f, 0.2f}, ink, 1.0f);
    paint.Box({0.27f, -0.22f}, {0.08f, 0.2f}, ink, 1.0f);
    paint.Box({0.0f, 0.1f}, {0.1f, 0.46f}, ink, 1.0f);
    // The head: a stack of shrinking bars, widest at the tip's far side.
    const float tip = down ? -0.1f : 0.32f;
    const float step = down ? 0.05f : -0.05f;
    for (int i = 0; i < 4; ++i) {
        paint.Box({0.0f, tip + step * static_cast<float>(i)}, {0.08f + 0.09f * static_cast<float>(i), 0.07f}, ink,
                  1.0f);
    }
}

GameObject& IconRoot(engine::Scene& scene, Transform& parent, const std::string& name, const lay::UiPlace& place) {
    return Element(scene, name, parent, place);
}

}  // namespace

GameObject& ItemIcon(engine::Scene& scene, Transform& parent, const std::string& name, const lay::UiPlace& place,
                     ItemType kind) {
    GameObject& root = IconRoot(scene, parent, name, place);
    IconPainter paint(scene, root.transform(), std::min(place.size.x, place.size.y));
    if (kind == ItemType::Wheat) {
        PaintSwatch(paint, pal::WHEAT);
    } else if (kind == ItemType::Flour) {
        PaintSwatch(paint, pal::FLOUR_SACK);
    } else if (const int topping = ItemTypeExtension::GetToppingIndex(kind); topping >= 0) {
        paint.Disc({}, 1.0f, pal::UI_ICON_RIM);
        paint.Disc({}, 0.86f, ICON_GROUND);
        ToppingPiece(paint, topping, {}, 0.5f);
    } else {
        PaintPizza(paint, ItemTypeExtension::GetPizzaIndex(kind));
    }
    return root;
}

GameObject& TargetIcon(engine::Scene& scene, Transform& parent, const std::string& name, const lay::UiPlace& place,
                       GradeUpTarget target) {
    GameObject& root = IconRoot(scene, parent, name, place);
    IconPainter paint(scene, root.transform(), std::min(place.size.x, place.size.y));
    paint.Disc({}, 1.0f, pal::UI_ICON_RIM);
    paint.Disc({}, 0.92f, ICON_GROUND);
    switch (target) {
        case GradeUpTarget::BuildMill:
            PaintMill(paint);
            break;
        case GradeUpTarget::MillMaxGrade:
            PaintMill(paint);
            PaintStar(paint);
            break;
        case GradeUpTarget::PizzasFactoryMaxGrade:
            PaintFactory(paint);
            PaintStar(paint);
            break;
        case GradeUpTarget::PlayerGrade2:
            PaintScooter(paint);
            break;
        case GradeUpTarget::PlayerGrade3:
            PaintBike(paint);
            break;
        case GradeUpTarget::AddTractor:
            PaintTractor(paint);
            break;
        case GradeUpTarget::AddMinecart:
            PaintMinecart(paint);
            break;
        case GradeUpTarget::AddWorker:
            PaintWorker(paint);
            break;
        default:
            PaintFactory(paint);
            break;
    }
    return root;
}

GameObject& PadIcon(engine::Scene& scene, Transform& parent, const std::string& name, const lay::UiPlace& place,
                    PadAction action) {
    GameObject& root = IconRoot(scene, parent, name, place);
    IconPainter paint(scene, root.transform(), std::min(place.size.x, place.size.y));
    paint.Disc({}, 1.0f, Color::White().WithAlpha(0.8f));
    switch (action) {
        case PadAction::HandIn:
            PaintArrowTray(paint, true);
            break;
        case PadAction::PickUp:
            PaintArrowTray(paint, false);
            break;
        case PadAction::Pay:
            PaintCoin(paint, {}, 0.62f);
            break;
        case PadAction::Sell:
            paint.Disc({-0.08f, 0.06f}, 0.56f, pal::CRUST);
            paint.Disc({-0.08f, 0.06f}, 0.44f, pal::SAUCE);
            paint.Disc({-0.08f, 0.06f}, 0.32f, pal::CHEESE);
            PaintCoin(paint, {0.2f, -0.2f}, 0.36f);
            break;
    }
    return root;
}

}  // namespace scene::build
