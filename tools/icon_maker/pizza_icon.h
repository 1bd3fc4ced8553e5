#pragma once
// The game's icon, drawn from nothing but the shapes in pizza_icon.cpp: a pizza seen from above
// with one slice pulled out, on a transparent background. A dark rim keeps it readable on light and
// dark desktops alike, and its few large shapes (crust, cheese, pepperoni) still read at 16 px.
#include <cstdint>
#include <vector>

namespace icon_maker {

// RGBA rows from the top, straight (not premultiplied) alpha, size x size pixels; empty for a size
// below 1. Each pixel is the average of 8 x 8 samples, so edges are smooth at every size.
std::vector<uint8_t> DrawPizzaIcon(int size);

}  // namespace icon_maker
