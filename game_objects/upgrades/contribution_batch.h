#pragma once
// How many of one kind a contribution area takes in one stay call: 3 to the power of the seconds
// the stay has lasted, halved until it fits what the player carries. What is still missing bounds
// it afterwards, in the area itself.
#include <cmath>
#include <cstdint>
#include <limits>

namespace GameObjects {

inline constexpr double CONTRIBUTION_ACCELERATION = 3.0;

// The batch before it is fitted to the backpack: 1 at the start of a stay, 3 at 1 s, 9 at 2 s, ...
// truncated, and held at the largest 32-bit count for a very long stay.
inline int32_t ContributionBatchOfStay(double stayedSeconds) {
    const double batch = std::pow(CONTRIBUTION_ACCELERATION, stayedSeconds);
    if (!(batch < static_cast<double>(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(batch);
}

}  // namespace GameObjects
