#pragma once
// A pizza decorated in the make-pizza mini-game: where each topping piece was put.
#include <vector>

#include "store/list_length.h"

namespace Store {

struct CreatedTopping {
    float posX = 0.0f;  // local position on the pizza
    float posY = 0.0f;
    float posZ = 0.0f;
    float rotaX = 0.0f;  // local Euler angles, degrees
    float rotaY = 0.0f;
    float rotaZ = 0.0f;

    // The saved fields in save order (see Stock::Fields).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("posX", self.posX);
        visit("posY", self.posY);
        visit("posZ", self.posZ);
        visit("rotaX", self.rotaX);
        visit("rotaY", self.rotaY);
        visit("rotaZ", self.rotaZ);
    }

    bool operator==(const CreatedTopping&) const = default;
};

struct CreatedPizza {
    // The pieces of the first, second and third topping slot.
    std::vector<CreatedTopping> topping1;
    std::vector<CreatedTopping> topping2;
    std::vector<CreatedTopping> topping3;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("topping1", self.topping1, ListLength::ToppingPieces);
        visit("topping2", self.topping2, ListLength::ToppingPieces);
        visit("topping3", self.topping3, ListLength::ToppingPieces);
    }

    bool operator==(const CreatedPizza&) const = default;
};

}  // namespace Store
