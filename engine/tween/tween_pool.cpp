/*
 * Hands out record indices, the most recently freed first, and adds a chunk only when none is free
 * and the last is full.
 */
#include "engine/tween/tween_pool.h"

namespace engine {

uint32_t TweenPool::Acquire() {
    if (!_free.empty()) {
        const uint32_t index = _free.back();
        _free.pop_back();
        return index;
    }
    // _end starts at 1, so the modulo test alone would miss the first chunk.
    if (_end % CHUNK_SIZE == 0 || _chunks.empty()) _chunks.push_back(std::make_unique<TweenNode[]>(CHUNK_SIZE));
    return _end++;
}

void TweenPool::Release(uint32_t index) {
    At(index).Reset();
    _free.push_back(index);
}

}  // namespace engine
