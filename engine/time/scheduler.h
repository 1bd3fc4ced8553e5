#pragma once
// Named delayed calls, repeating calls and delay routines, run once a frame after Update with
// scaled game time. Each call belongs to an owner, known here only by a key; queries handed in at
// construction tell whether the owner still exists and whether its object is active, and name it
// for log lines, so this module needs nothing of the scene.
//
// A call is due on a later frame than the one that scheduled it, once game time has reached its
// time and has moved since it was scheduled: a delay of 0 runs on the next frame that advances
// game time, and nothing runs while the time scale is 0. A repeating call runs as many times as its
// period fits into the frame, each next run counted from the last one's scheduled time rather than
// from the frame it ran in, so runs never drift; past MAX_RUNS_PER_FRAME in one frame the missed
// runs are dropped and the schedule keeps its phase.
// Callbacks may schedule and cancel freely, their own call included.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/time.h"

namespace engine {

// What the scheduler needs to know about the owner of a call.
struct ScheduleOwnerState {
    bool alive = false;          // exists and is not being destroyed
    bool active = false;         // its object is active in the hierarchy
    uint32_t deactivations = 0;  // how often its object has left the active hierarchy
};

class Scheduler {
public:
    using OwnerKey = uint64_t;
    // Plain functions, asked about every waiting call every frame: `alive` is the cheap question.
    struct OwnerQueries {
        bool (*alive)(OwnerKey owner) = nullptr;
        ScheduleOwnerState (*state)(OwnerKey owner) = nullptr;
        std::string_view (*name)(OwnerKey owner) = nullptr;  // for log lines; empty once gone
    };

    // A repeating call runs at most this often in one frame; a frame long enough to owe more (a
    // stall, or a period far shorter than a frame) drops the rest instead of hanging the frame.
    static constexpr int MAX_RUNS_PER_FRAME = 100;

    Scheduler(const Time& time, OwnerQueries owners);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `fn` once, `delay` seconds of game time from now (a negative delay counts as 0).
    void Invoke(OwnerKey owner, std::string_view name, float delay, std::function<void()> fn);
    // Runs `fn` after `first` seconds and then every `every` seconds. A period that is not above
    // zero would owe endless runs: the call is refused with an error in the log, and false returned.
    bool InvokeRepeating(OwnerKey owner, std::string_view name, float first, float every, std::function<void()> fn);
    void CancelInvoke(OwnerKey owner, std::string_view name);
    void CancelAllInvokes(OwnerKey owner);
    bool IsInvoking(OwnerKey owner, std::string_view name) const;

    // Runs `fn` once after `seconds` of game time unless the owner's object is deactivated or the
    // owner destroyed before then. A routine started while the object is inactive never runs.
    void StartRoutine(OwnerKey owner, float seconds, std::function<void()> fn);
    void StopAllRoutines(OwnerKey owner);

    // Runs everything that is due at the current game time.
    void RunDue();
    // Forgets the calls of owners that no longer exist.
    void DropCallsOfGoneOwners();
    size_t PendingCount() const;

private:
    struct Call {
        OwnerKey owner = 0;
        std::string name;
        double due = 0.0;
        double scheduledAt = 0.0;  // game time when scheduled
        double every = 0.0;        // 0: runs once
        int64_t scheduledFrame = 0;
        uint32_t deactivations = 0;  // of the owner's object when a routine started
        bool routine = false;
        bool done = false;
        bool warnedBacklog = false;
        std::function<void()> fn;
    };

    void Add(OwnerKey owner, std::string_view name, float delay, double every, bool routine, std::function<void()> fn);
    bool IsDue(const Call& call) const;
    bool RoutineMayRun(const Call& call) const;
    void RunOnce(size_t index);
    void RunRepeating(size_t index);

    const Time& _time;
    OwnerQueries _owners;
    std::vector<Call> _calls;
};

}  // namespace engine
