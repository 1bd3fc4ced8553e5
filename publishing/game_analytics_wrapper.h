#pragma once
// The gateway to the analytics service. Events tracked before it starts wait in a queue and go
// out oldest first when it does; after that they go out at once. It belongs to the publisher
// layer's object, which survives reloads, so queued events are never lost with a stage.
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "publishing/analytics_log.h"

namespace Vandrel::VandrelPublishing {

// The analytics service's progression statuses.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* NameOf(GAProgressionStatus status);

class GameAnalyticsWrapper {
public:
    static constexpr const char* TAG = "GameAnalyticsWrapper";

    struct ProgressEvent {
        GAProgressionStatus status = GAProgressionStatus::Undefined;
        std::string progress;
        std::optional<int> score;
    };
    struct DesignEvent {
        std::string eventName;
        std::optional<float> eventValue;
    };
    using GameAnalyticsEvent = std::variant<ProgressEvent, DesignEvent>;

    explicit GameAnalyticsWrapper(AnalyticsLog& log) : _log(log) {}

    // Starts the service (a session line) and sends the queue in order. A second call does nothing.
    bool Initialize();
    bool IsInitialized() const { return _isInitialized; }
    void TrackProgressEvent(GAProgressionStatus status, const std::string& progress, std::optional<int> score);
    void TrackDesignEvent(const std::string& eventName, std::optional<float> eventValue);
    // An ad event: "show" or "clicked", "interstitial", "banner" or "rewardedVideo".
    void TrackAdEvent(const char* action, const char* adType, const std::string& network,
                      const std::string& placement);
    size_t QueuedCount() const { return _queuedEvents.size(); }

private:
    void Track(const GameAnalyticsEvent& event);
    void Enqueue(GameAnalyticsEvent event);

    AnalyticsLog& _log;
    std::deque<GameAnalyticsEvent> _queuedEvents;
    bool _isInitialized = false;
};

}  // namespace Vandrel::VandrelPublishing
