#include "engine/time/scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
// Game time is a sum of float frame lengths; a call due "now" must not miss its frame by rounding.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

Scheduler::Scheduler(const Time& time, OwnerQueries owners) : _time(time), _owners(owners) {
    assert(_owners.alive && _owners.state && _owners.name && "the scheduler needs a way to ask about owners");
}

void Scheduler::Add(OwnerKey owner, std::string_view name, float delay, double every, bool routine,
                    std::function<void()> fn) {
    Call call;
    call.owner = owner;
    call.name = std::string(name);
    call.due = _time.time + (delay > 0.0f ? delay : 0.0f);  // NaN counts as 0 too
    call.scheduledAt = _time.time;
    call.every = every;
    call.scheduledFrame = _time.frameCount;
    call.routine = routine;
    call.fn = std::move(fn);
    if (routine) {
        const ScheduleOwnerState state = _owners.state(owner);
        call.deactivations = state.deactivations;
        call.done = !state.active;
    }
    _calls.push_back(std::move(call));
}

void Scheduler::Invoke(OwnerKey owner, std::string_view name, float delay, std::function<void()> fn) {
    Add(owner, name, delay, 0.0, false, std::move(fn));
}

bool Scheduler::InvokeRepeating(OwnerKey owner, std::string_view name, float first, float every,
                                std::function<void()> fn) {
    if (!(every > 0.0f)) {
        log::Error("InvokeRepeating('{}') on '{}' refused: its period {} s is not above zero", name,
                   _owners.name(owner), every);
        return false;
    }
    Add(owner, name, first, every, false, std::move(fn));
    return true;
}

void Scheduler::CancelInvoke(OwnerKey owner, std::string_view name) {
    for (Call& c : _calls) {
        if (c.owner == owner && !c.routine && c.name == name) c.done = true;
    }
}

void Scheduler::CancelAllInvokes(OwnerKey owner) {
    for (Call& c : _calls) {
        if (c.owner == owner && !c.routine) c.done = true;
    }
}

bool Scheduler::IsInvoking(OwnerKey owner, std::string_view name) const {
    return std::any_of(_calls.begin(), _calls.end(),
                       [&](const Call& c) { return !c.done && !c.routine && c.owner == owner && c.name == name; });
}

void Scheduler::StartRoutine(OwnerKey owner, float seconds, std::function<void()> fn) {
    Add(owner, {}, seconds, 0.0, true, std::move(fn));
}

void Scheduler::StopAllRoutines(OwnerKey owner) {
    for (Call& c : _calls) {
        if (c.owner == owner && c.routine) c.done = true;
    }
}

size_t Scheduler::PendingCount() const {
    return static_cast<size_t>(std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return !c.done; }));
}

void Scheduler::DropCallsOfGoneOwners() {
    std::erase_if(_calls, [this](const Call& c) { return c.done || !_owners.alive(c.owner); });
}

bool Scheduler::IsDue(const Call& call) const {
    // Never in the frame that scheduled it, and a call with delay 0 also waits for game time to
    // move at all, so nothing is due while time is stopped.
    return call.scheduledFrame < _time.frameCount && _time.time + TIME_EPSILON >= call.due &&
           _time.time > call.scheduledAt;
}

bool Scheduler::RoutineMayRun(const Call& call) const {
    // A deactivation in between shows in the count, so a routine need only be asked when due.
    const ScheduleOwnerState state = _owners.state(call.owner);
    return state.alive && state.active && state.deactivations == call.deactivations;
}

void Scheduler::RunOnce(size_t index) {
    Call& call = _calls[index];
    call.done = true;
    auto fn = std::move(call.fn);  // the callback may schedule more and move the list
    fn();
}

void Scheduler::RunRepeating(size_t index) {
    // Moved out while it runs (the callback may schedule more and move the list), then back.
    auto fn = std::move(_calls[index].fn);
    int runs = 0;
    for (;;) {
        _calls[index].due += _calls[index].every;
        fn();
        ++runs;
        Call& call = _calls[index];
        if (call.done || _time.time + TIME_EPSILON < call.due) break;
        if (!_owners.alive(call.owner)) {  // the callback destroyed its own owner
            call.done = true;
            break;
        }
        if (runs == MAX_RUNS_PER_FRAME) {
            // Skip to the first slot after now, so the schedule keeps its phase.
            const double missed = std::floor((_time.time + TIME_EPSILON - call.due) / call.every) + 1.0;
            call.due += missed * call.every;
            if (!call.warnedBacklog) {
                call.warnedBacklog = true;
                log::Warning("InvokeRepeating('{}') on '{}' owed more than {} runs in one frame; {} were dropped",
                             call.name, _owners.name(call.owner), MAX_RUNS_PER_FRAME, missed);
            }
            break;
        }
    }
    Call& call = _calls[index];
    if (!call.done) call.fn = std::move(fn);
}

void Scheduler::RunDue() {
    bool anyDone = false;
    // Calls added by a callback join the list past `n`; they are never due in this frame anyway.
    for (size_t i = 0, n = _calls.size(); i < n; ++i) {
        Call& call = _calls[i];
        // Calls of destroyed owners go at once, so what their callbacks hold is not kept waiting.
        if (!call.done && !_owners.alive(call.owner)) call.done = true;
        if (call.done) {
            anyDone = true;
            continue;
        }
        if (!IsDue(call)) continue;
        if (call.routine && !RoutineMayRun(call)) {
            call.done = true;
            anyDone = true;
            continue;
        }
        if (call.every > 0.0) {
            RunRepeating(i);
        } else {
            RunOnce(i);
        }
        anyDone = anyDone || _calls[i].done;
    }
    if (anyDone) std::erase_if(_calls, [](const Call& c) { return c.done; });
}

}  // namespace engine
