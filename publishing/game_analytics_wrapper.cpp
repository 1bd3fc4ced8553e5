/*
 * Turns progression, design and ad events into lines of the AnalyticsLog. Progression and design
 * events pass through Enqueue, which holds them until Initialize has drained the queue and hands
 * them straight to Track afterwards. Ad events go to the log without queueing.
 */
#include "publishing/game_analytics_wrapper.h"

#include "engine/platform/log.h"

namespace Vandrel::VandrelPublishing {

namespace {

// Indexed by the numeric value of GAProgressionStatus, so the order here must match the enum.
constexpr const char* STATUS_NAMES[] = {"Undefined", "Start", "Complete", "Fail"};

}  // namespace

// A value outside 0 to 3, possible through a cast, gives "Undefined" instead of reading past the
// table.
const char* NameOf(GAProgressionStatus status) {
    const int index = static_cast<int>(status);
    return index >= 0 && index < 4 ? STATUS_NAMES[index] : STATUS_NAMES[0];
}

bool GameAnalyticsWrapper::Initialize() {
    if (_isInitialized) return true;
    // Written before the queue is drained, so the session line precedes the events that waited for
    // it.
    _log.Append("session", {{"event", "start"}});
    engine::log::Info("{}: GameAnalytics initialized, tracking pending events: {}", TAG, _queuedEvents.size());
    while (!_queuedEvents.empty()) {
        // Moved out first, because pop_front destroys the element at the front.
        const GameAnalyticsEvent event = std::move(_queuedEvents.front());
        _queuedEvents.pop_front();
        Track(event);
    }
    _isInitialized = true;
    return true;
}

void GameAnalyticsWrapper::TrackProgressEvent(GAProgressionStatus status, const std::string& progress,
                                              std::optional<int> score) {
    Enqueue(ProgressEvent{status, progress, score});
}

void GameAnalyticsWrapper::TrackDesignEvent(const std::string& eventName, std::optional<float> eventValue) {
    Enqueue(DesignEvent{eventName, eventValue});
}

void GameAnalyticsWrapper::Enqueue(GameAnalyticsEvent event) {
    if (_isInitialized) {
        Track(event);
        return;
    }
    _queuedEvents.push_back(std::move(event));
}

// A missing score or value leaves its key out of the line, so a reader can tell "not given" from a
// real 0.
void GameAnalyticsWrapper::Track(const GameAnalyticsEvent& event) {
    if (const auto* progress = std::get_if<ProgressEvent>(&event)) {
        nlohmann::ordered_json fields = {{"status", NameOf(progress->status)}, {"progress", progress->progress}};
        if (progress->score) fields["score"] = *progress->score;
        _log.Append("progression", fields);
    } else {
        const auto& design = std::get<DesignEvent>(event);
        nlohmann::ordered_json fields = {{"eventName", design.eventName}};
        if (design.eventValue) fields["value"] = *design.eventValue;
        _log.Append("design", fields);
    }
}

void GameAnalyticsWrapper::TrackAdEvent(const char* action, const char* adType, const std::string& network,
                                        const std::string& placement) {
    _log.Append("ad", {{"action", action}, {"adType", adType}, {"network", network}, {"placement", placement}});
}

}  // namespace Vandrel::VandrelPublishing
