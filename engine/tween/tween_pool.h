#pragma once
// Storage of the tween records. Records live in fixed-size chunks, so their addresses hold while
// callbacks make new ones in the middle of an update; freed records are handed out again, with
// the generation they were left at. Index 0 is the null handle and is never issued.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween_node.h"

namespace engine {

class TweenPool {
public:
    // A blank record's index; the record keeps its generation.
    uint32_t Acquire();
    // Blanks the record and takes it back. @warning nothing may refer to it any more.
    void Release(uint32_t index);

    TweenNode& At(uint32_t index) const { return _chunks[index / CHUNK_SIZE][index % CHUNK_SIZE]; }
    bool Issued(uint32_t index) const { return index != 0 && index < _end; }
    // Records in use or free: never more than were ever in use at once, rounded up to a chunk.
    size_t Capacity() const { return _chunks.size() * CHUNK_SIZE; }

private:
    static constexpr uint32_t CHUNK_SIZE = 64;
    static constexpr size_t STEPS_RESERVED = 4;  // a hop, a turn and a scale joined, and a callback

    std::vector<std::unique_ptr<TweenNode[]>> _chunks;
    uint32_t _end = 1;  // one past the highest index issued
    std::vector<uint32_t> _free;
};

}  // namespace engine
