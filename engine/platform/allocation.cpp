/*
 * Sends the heap requests of two C-style libraries through one throwing malloc wrapper, hooked in
 * once per process by a function-local static's initializer.
 */
#include "engine/platform/allocation.h"

#include <LinearMath/btAlignedAllocator.h>
#include <imgui.h>

#include <cstdlib>
#include <new>

namespace engine {

void* AllocateOrThrow(std::size_t bytes) {
    // malloc(0) may return null, which would pass for exhausted memory here, so 0 bytes asks for
    // 1.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void UseThrowingAllocators() {
    static const bool installed = [] {
        btAlignedAllocSetCustom([](size_t bytes) { return AllocateOrThrow(bytes); }, [](void* block) { std::free(block); });
        ImGui::SetAllocatorFunctions([](size_t bytes, void*) { return AllocateOrThrow(bytes); },
                                     [](void* block, void*) { std::free(block); });
        return true;
    }();
    (void)installed;
}

}  // namespace engine
