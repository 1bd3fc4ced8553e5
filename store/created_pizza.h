#pragma once
// A pizza decorated in the make-pizza mini-game: where each topping piece was put.
#include <vector>

namespace Store {

struct CreatedTopping {
    float posX = 0.0f;  // local position on the pizza
    float posY = 0.0f;
    float posZ = 0.0f;
    float rotaX = 0.0f;  // local Euler angles, degrees
    float rotaY = 0.0f;
    float rotaZ = 0.0f;

    bool operator==(const CreatedTopping&) const = default;
};

struct CreatedPizza {
    // The pieces of the first, second and third topping slot.
    std::vector<CreatedTopping> topping1;
    std::vector<CreatedTopping> topping2;
    std::vector<CreatedTopping> topping3;

    bool operator==(const CreatedPizza&) const = default;
};

}  // namespace Store
