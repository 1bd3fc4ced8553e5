#pragma once
// Calls that a provider owes its listeners, delivered by Tick: each after its delay of real time
// and never on the frame that posted it, so no notification arrives inside the call that caused it.
#include <cstdint>
#include <functional>
#include <vector>

namespace Vandrel::VandrelPublishing {

class DeferredCalls {
public:
    // @warning `seconds` below 0 counts as 0: the call still waits for the next frame.
    void Post(float seconds, std::function<void()> call) {
        _calls.push_back({_frame, seconds > 0.0f ? seconds : 0.0f, std::move(call), false});
    }
    // Runs every call posted before `frame` whose delay has passed, in posting order. Calls
    // posted by those calls wait for a later Tick.
    void Tick(int64_t frame, float unscaledDt) {
        _frame = frame;
        std::vector<std::function<void()>> due;
        for (auto& call : _calls) {
            if (call.postedFrame >= frame) continue;
            call.remaining -= unscaledDt;
            if (call.remaining > 0.0f) continue;
            due.push_back(std::move(call.call));
            call.done = true;
        }
        std::erase_if(_calls, [](const Call& call) { return call.done; });
        for (auto& call : due) call();
    }
    size_t Pending() const { return _calls.size(); }

private:
    struct Call {
        int64_t postedFrame = 0;
        float remaining = 0.0f;
        std::function<void()> call;
        bool done = false;
    };
    std::vector<Call> _calls;
    int64_t _frame = 0;
};

}  // namespace Vandrel::VandrelPublishing
