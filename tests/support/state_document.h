#pragma once
// Reading the state document in tests: where an area stands, and a screen element in a line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/vector.h"

namespace testing_support {

// The middle on the ground of the area of `role` and `index` in `world.areas` (a failure if none).
inline engine::Vector3 AreaPosition(const nlohmann::ordered_json& state, const std::string& role, int index) {
    for (const auto& area : state["world"]["areas"]) {
        if (area["role"] == role && area["index"] == index) {
            const auto& p = area["position"];
            return {p[0].get<float>(), 0.0f, p[2].get<float>()};
        }
    }
    ADD_FAILURE() << "no " << role << " " << index << " in the world";
    return {};
}

// "balloon mill [x0,y0,x1,y1]": a screen element for a failure's message.
inline std::string Describe(const nlohmann::ordered_json& e) {
    return e["kind"].get<std::string>() + " " + e["owner"].get<std::string>() + " " + e["rect"].dump();
}

}  // namespace testing_support
