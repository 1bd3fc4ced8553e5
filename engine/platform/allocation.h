#pragma once
// Out of memory is one std::bad_alloc, whoever allocates.
//
// The C++ code gets that from operator new. The libraries written in C style take a null from a
// failed allocation and write through it (Bullet clears its pools with memset, Dear ImGui asserts
// on a font it could not read), so a machine short of memory crashed the game rather than letting
// it say so. Their allocation hooks go through here.
#include <cstddef>

namespace engine {

// malloc, throwing std::bad_alloc where malloc gives null.
void* AllocateOrThrow(std::size_t bytes);

// Points Bullet's and Dear ImGui's allocations at AllocateOrThrow (and their frees at free, so a
// block either allocated can be freed by either). Idempotent; call before either library is used.
void UseThrowingAllocators();

}  // namespace engine
