#pragma once
// Marks the rolling pin of the make-pizza kitchen. The dough recognises the pin by its tag; this
// marker is how the dough finds the pin's collider for the passes the physics cannot see.
#include "engine/scene/component.h"

class Rolling : public engine::Component {};
