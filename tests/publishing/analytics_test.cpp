// The analytics queue, the file's lines, and impressions reaching it.
#include <gtest/gtest.h>

#include "publishing/game_analytics_wrapper.h"
#include "publishing_fixture.h"
#include "support/log_capture.h"

namespace publishing_tests {
namespace {

// Checks that analytics events wait in memory until the session starts, then reach the file behind
// the session line in the order they were tracked. The first fixture wires a log and its wrapper
// directly, with a clock the test sets by hand; the second goes through the facade, where the ad
// service's start-up decides when the queue opens. Both read the written file back and compare
// parsed JSON, so key order and spacing don't matter.
class AnalyticsQueue : public ::testing::Test {
protected:
    // A file that does not exist yet gives an empty list, which is how a test sees that nothing
    // was written. A malformed line makes the parser throw and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(log.File());
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    testing_support::TempDir data;
    double now = 0.0;
    // The members are built in declaration order: the log needs the folder's path and the wrapper
    // needs the log. The clock reads the current value of now at each call, so a test moves time
    // by assigning it.
    vp::AnalyticsLog log{data.Path() / vp::AnalyticsLog::FILE_NAME, [this] { return now; }};
    vp::GameAnalyticsWrapper analytics{log};
};

TEST_F(AnalyticsQueue, EventsBeforeTheStartGoOutInOrderWhenItStarts) {
    analytics.TrackProgressEvent(vp::GAProgressionStatus::Start, "stage1", std::nullopt);
    analytics.TrackProgressEvent(vp::GAProgressionStatus::Complete, "stage1", 0);
    analytics.TrackDesignEvent("tutorial", 2.5f);
    EXPECT_EQ(analytics.QueuedCount(), 3u);
    EXPECT_TRUE(Lines().empty());

    // The events were tracked at 0 but are expected with 1.5, so the stamp is the time of writing
    // and not of tracking.
    now = 1.5;
    analytics.Initialize();
    EXPECT_EQ(analytics.QueuedCount(), 0u);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"t":1.5,"category":"session","event":"start"})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t":1.5,"category":"progression","status":"Start",
                                                  "progress":"stage1"})"));
    // A score of 0 is a score.
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"t":1.5,"category":"progression","status":"Complete",
                                                  "progress":"stage1","score":0})"));
    EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"t":1.5,"category":"design","eventName":"tutorial",
                                                  "value":2.5})"));
}

TEST_F(AnalyticsQueue, AfterTheStartEventsAreNeverQueued) {
    analytics.Initialize();
    now = 2.0;
    analytics.TrackDesignEvent("opened", std::nullopt);
    EXPECT_EQ(analytics.QueuedCount(), 0u);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t":2.0,"category":"design","eventName":"opened"})"));
    // Starting again neither writes a second session nor repeats anything.
    analytics.Initialize();
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AnalyticsQueue, AFileThatCannotBeWrittenIsReportedAndPlayGoesOn) {
    vp::AnalyticsLog broken(data.Path() / "missing-folder" / "analytics.jsonl", [] { return 0.0; });
    testing_support::LogCapture capture(spdlog::level::err);
    // Two failed writes give one error, so a full session without a writable folder does not fill
    // the log.
    broken.Append("design", {{"eventName", "x"}});
    broken.Append("design", {{"eventName", "y"}});
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(broken.LinesWritten(), 0);
}

class FacadeAnalytics : public PublishingFixture {};

TEST_F(FacadeAnalytics, ProgressionStatusesOutsideTheTableAreUndefined) {
    LoadScripted([](ScriptedAdProvider& provider) { provider.neverStarts = true; });
    for (int status : {1, 2, 3, 4, -1, 0}) vp::VandrelPublishing::TrackGAProgressEvent(status, "p");
    // With the service never starting, the timeout is what releases the queue, so the test must
    // play past it before reading the file.
    AdvanceSeconds(vp::VandrelPublishing::ANALYTICS_START_TIMEOUT + 0.1);
    std::vector<std::string> statuses;
    for (const auto& line : LinesOf("progression")) statuses.push_back(line["status"]);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Start", "Complete", "Fail", "Undefined", "Undefined", "Undefined"}));
}

// An ad service that never finishes starting must not keep analytics waiting forever.
TEST_F(FacadeAnalytics, StartsAfterABoundedWaitWhenTheAdServiceNeverStarts) {
    LoadScripted([](ScriptedAdProvider& provider) { provider.neverStarts = true; });
    vp::VandrelPublishing::TrackGACustomEvent("early", 1.0f);
    // Half a second short of the limit the event is still queued; one more second lands half a
    // second past it.
    AdvanceSeconds(vp::VandrelPublishing::ANALYTICS_START_TIMEOUT - 0.5);
    EXPECT_EQ(Facade().DumpState()["analyticsQueue"], 1);
    AdvanceSeconds(1.0);
    EXPECT_EQ(Facade().DumpState()["analyticsQueue"], 0);
    ASSERT_EQ(LinesOf("session").size(), 1u);
    ASSERT_EQ(LinesOf("design").size(), 1u);
    EXPECT_EQ(LinesOf("design")[0]["eventName"], "early");
    // The timeout starts analytics alone and does not count as a finished start-up.
    EXPECT_FALSE(Facade().StartupCompleted());
}

TEST_F(FacadeAnalytics, TheStampIsGameTimeSoRunsRepeat) {
    Load();
    AdvanceSeconds(1.0);
    vp::VandrelPublishing::TrackGACustomEvent("one second", std::nullopt);
    const auto design = LinesOf("design");
    ASSERT_EQ(design.size(), 1u);
    // Sixty steps of 1/60 s add up to 1 s only within float rounding.
    EXPECT_NEAR(design[0]["t"].get<double>(), 1.0, 0.001);
}

}  // namespace
}  // namespace publishing_tests
