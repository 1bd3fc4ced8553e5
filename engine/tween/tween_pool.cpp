#include "engine/tween/tween_pool.h"

namespace engine {

uint32_t TweenPool::Acquire() {
    if (!_free.empty()) {
        const uint32_t index = _free.back();
        _free.pop_back();
        return index;
    }
    if (_end % CHUNK_SIZE == 0 || _chunks.empty()) {
        // A new chunk comes with everything its records will need, so that a frame that merely
        // reuses records allocates nothing: room for each one's steps should it become a
        // sequence (the steps keep their room from sequence to sequence), and for the chunk on
        // the free list.
        _chunks.push_back(std::make_unique<TweenNode[]>(CHUNK_SIZE));
        for (uint32_t i = 0; i < CHUNK_SIZE; ++i) _chunks.back()[i].steps.reserve(STEPS_RESERVED);
        _free.reserve(Capacity());
    }
    return _end++;
}

void TweenPool::Release(uint32_t index) {
    At(index).Reset();
    _free.push_back(index);
}

}  // namespace engine
