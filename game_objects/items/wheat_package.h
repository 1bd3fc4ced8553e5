#pragma once
// A wheat package model: its wheat look, and the dough look it takes on inside the mill.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class WheatPackage : public engine::Component {
public:
    engine::Ref<engine::GameObject> Wheat;
    engine::Ref<engine::GameObject> Doug;

    // Shows the dough look; a package already showing it keeps it.
    void change() {
        if (Wheat) Wheat->SetActive(false);
        if (Doug) Doug->SetActive(true);
    }
};
