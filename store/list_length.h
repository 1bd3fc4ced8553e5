#pragma once
// What bounds the length of each saved list when a save is read back. A save listing more entries than
// the game can have is cut to that many while it is read, so a damaged or hand-edited save can neither
// keep the start waiting for seconds nor hold memory (and be written back every second) for records
// that nothing uses.
#include <algorithm>
#include <cstdint>

namespace Store {

enum class ListLength {
    PizzaKinds,       // one entry per pizza kind
    ToppingKinds,     // one entry per carried topping kind
    PizzasFactories,  // one state per pizza factory of the scene
    Workers,          // PermanentStore::MAX_WORKER_COUNT
    Stages,           // one decorated pizza per stage
    Contributions,    // MAX_CONTRIBUTION_COUNT
    ToppingPieces,    // MAX_TOPPING_PIECE_COUNT
    Count,            // not a length: the number of kinds above
};

// A grade asks for each item kind at most once and the vocabulary has 22 kinds, so a longer list can
// only come from a damaged save; the bound leaves room for a richer vocabulary.
inline constexpr int32_t MAX_CONTRIBUTION_COUNT = 64;
// The make-pizza game asks for a handful of pieces a slot (at most eight in today's stages). The
// bound is far above what any stage could ask for and far below what would cost a noticeable load.
inline constexpr int32_t MAX_TOPPING_PIECE_COUNT = 1024;

// The scene's lengths in force while a save is read.
struct ListLimits {
    int32_t pizzaKinds = 0;
    int32_t toppingKinds = 0;
    int32_t pizzasFactories = 0;
    int32_t workers = 0;
    int32_t stages = 0;

    int32_t Of(ListLength length) const {
        switch (length) {
            case ListLength::PizzaKinds: return pizzaKinds;
            case ListLength::ToppingKinds: return toppingKinds;
            case ListLength::PizzasFactories: return pizzasFactories;
            case ListLength::Workers: return workers;
            case ListLength::Stages: return stages;
            case ListLength::Contributions: return MAX_CONTRIBUTION_COUNT;
            case ListLength::ToppingPieces: return MAX_TOPPING_PIECE_COUNT;
            case ListLength::Count: break;
        }
        return 0;
    }
    // No saved list is longer than this.
    int32_t Longest() const {
        int32_t longest = 0;
        for (int kind = 0; kind < static_cast<int>(ListLength::Count); ++kind) {
            longest = std::max(longest, Of(static_cast<ListLength>(kind)));
        }
        return longest;
    }
};

}  // namespace Store
