#pragma once
// DEVELOPMENT_BUILD is set by the build (on in Debug and test builds, off in Release).
#ifndef DEVELOPMENT_BUILD
#define DEVELOPMENT_BUILD 0
#endif

namespace engine {
inline constexpr bool IS_DEVELOPMENT_BUILD = DEVELOPMENT_BUILD != 0;
}
