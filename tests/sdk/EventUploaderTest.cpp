/*
 * Follows events from the analytics store to a collector: they are stored first, posted as one
 * JSON object per line, and marked sent once the collector has answered with success. A loopback
 * server plays the collector, while the database is read separately to count stored and sent
 * events. The kill test spans two processes: the test binary starts itself again as an uploading
 * child, holds back the answer to its request and kills it. A new service on the same folder then
 * has to deliver what was left.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/Log.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/EventReader.h"
#include "sdk/store/Database.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using sdk::AnalyticsService;
using testing_support::LocalHttpServer;
using testing_support::TempDir;

AnalyticsService::Options Uploading(const std::filesystem::path& folder,
                                    const std::string& collector) {
    AnalyticsService::Options options;
    options.dataFolder = folder;
    options.installId = "install-1";
    options.collector = collector;
    // Retries and idle checks come every few milliseconds, so the tests can wait for them.
    options.uploadTiming.firstRetry = std::chrono::milliseconds(20);
    options.uploadTiming.idlePoll = std::chrono::milliseconds(20);
    return options;
}

// The stored events and how many of them a collector took.
std::pair<int, int> StoredAndSent(const std::filesystem::path& folder) {
    sdk::EventReader reader(folder / sdk::Database::kFileName);
    const auto events = reader.Events().value_or(std::vector<sdk::StoredEvent>{});
    int sent = 0;
    for (const auto& event : events)
        sent += event.sent ? 1 : 0;
    return {static_cast<int>(events.size()), sent};
}

// Expects one JSON object per line and keeps their order. A line that does not parse, or has no
// name, throws and so fails the calling test.
std::vector<std::string> EventNames(const std::string& body) {
    std::vector<std::string> names;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);)
        names.push_back(nlohmann::json::parse(line).at("name"));
    return names;
}

// All three events are logged before the one flush, so they travel as a single batch; the tests
// that count requests depend on that.
void LogThree(AnalyticsService& service) {
    service.LogEvent("level_start", {{"Level", std::int64_t{0}}});
    service.LogEvent("level_passed", {{"Level", std::int64_t{0}}});
    service.LogEvent("level_engage", {{"Level", std::int64_t{0}}, {"Result", std::string("Win")}});
    service.Flush();
}

TEST(EventUploader, ABatchIsMarkedSentOnlyAfterA2xxAnswerAndRetriedAfterAFailure) {
    TempDir folder;
    int answered = 0;
    LocalHttpServer collector([&](const LocalHttpServer::Request&) {
        // The first request gets a 500 and later ones a 204, which has no body but is still a 2xx.
        return LocalHttpServer::Response{++answered == 1 ? 500 : 204, ""};
    });
    AnalyticsService service(Uploading(folder.Path(), collector.Address("/events")));
    ASSERT_EQ(sdk_tests::Check(service), sdk::DependencyStatus::Available);
    LogThree(service);
    // Waits on the store and not on the server, because an event is marked after the answer has
    // arrived, later than the server records the request.
    ASSERT_TRUE(sdk_tests::WaitUntil([&] { return StoredAndSent(folder.Path()).second == 3; }));

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u) << "the batch the 500 refused went again";
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/events");
        EXPECT_EQ(EventNames(request.body),
                  (std::vector<std::string>{"level_start", "level_passed", "level_engage"}));
    }
}

// The uploading process the kill test below starts and kills. It is a fresh run of this test
// binary rather than a fork of the test: a forked copy of a process with threads can inherit a
// lock that another thread held, and hang before it sends anything.
constexpr const char* kChildFolder = "FUZZBOLT_UPLOAD_CHILD_FOLDER";
constexpr const char* kChildCollector = "FUZZBOLT_UPLOAD_CHILD_COLLECTOR";

TEST(EventUploader, ChildThatUploadsUntilKilled) {
    // An ordinary run of the suite sets neither variable, so the test skips there instead of
    // blocking in pause.
    const char* folder = std::getenv(kChildFolder);
    const char* collector = std::getenv(kChildCollector);
    if (!folder || !collector)
        GTEST_SKIP() << "runs only as the child of NothingIsLostWhenTheProcessIsKilledMidUpload";
    AnalyticsService service(Uploading(folder, collector));
    if (sdk_tests::Check(service) == sdk::DependencyStatus::Available)
        LogThree(service);
    // The service stays alive during the pause and uploads in the background. A failed check ends
    // up here too, and the parent then notices that no request came.
    pause();  // until killed
}

pid_t StartUploadingChild(const std::filesystem::path& folder, const std::string& collector) {
    std::vector<std::string> environment;
    for (char** each = environ; *each; ++each)
        environment.emplace_back(*each);
    environment.push_back(std::string(kChildFolder) + "=" + folder.string());
    environment.push_back(std::string(kChildCollector) + "=" + collector);
    // Pointers are taken after the last string has been added, since a growing vector moves its
    // strings and would leave earlier pointers dangling. The strings own the text until the spawn
    // call has returned.
    std::vector<char*> envp;
    for (std::string& each : environment)
        envp.push_back(each.data());
    // The environment array is ended by a null pointer, as argv is below.
    envp.push_back(nullptr);
    std::string name = "sdk_tests";
    std::string filter = "--gtest_filter=EventUploader.ChildThatUploadsUntilKilled";
    char* argv[] = {name.data(), filter.data(), nullptr};
    pid_t child = -1;
    // The path names the running binary itself, so the child is this same test program wherever it
    // was built. A result of -1 tells the caller that no child was started.
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return child;
}

TEST(EventUploader, NothingIsLostWhenTheProcessIsKilledMidUpload) {
    TempDir folder;
    std::promise<void> requestArrived;
    std::shared_future<void> arrived = requestArrived.get_future().share();
    std::promise<void> childGone;
    std::shared_future<void> gone = childGone.get_future().share();
    // Limited to one request because the handler fulfils a promise, which throws when done twice.
    // The answer is held until the child is gone, so the child cannot see the 200.
    LocalHttpServer holding(
        [&](const LocalHttpServer::Request&) {
            requestArrived.set_value();
            gone.wait_for(std::chrono::seconds(60));
            return LocalHttpServer::Response{200, ""};
        },
        1);
    const pid_t child = StartUploadingChild(folder.Path(), holding.Address());
    ASSERT_GT(child, 0);
    // Kept in a variable and asserted later: a failure here would otherwise leave the child
    // running and the server's handler waiting.
    const bool inFlight = arrived.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    kill(child, SIGKILL);
    // Waiting for the child to end before releasing the answer rules out that it marks the batch
    // as sent.
    waitpid(child, nullptr, 0);
    childGone.set_value();
    ASSERT_TRUE(inFlight) << "the child's upload never arrived";
    EXPECT_EQ(StoredAndSent(folder.Path()), std::make_pair(3, 0))
        << "the batch in flight stays stored and unsent";

    // The next start sends what the killed one could not.
    LocalHttpServer collector([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "ok"};
    });
    AnalyticsService next(Uploading(folder.Path(), collector.Address()));
    ASSERT_EQ(sdk_tests::Check(next), sdk::DependencyStatus::Available);
    ASSERT_TRUE(sdk_tests::WaitUntil([&] { return StoredAndSent(folder.Path()).second == 3; }));
    // One request with all three events: the leftovers go out together, and none is sent twice.
    ASSERT_EQ(collector.Requests().size(), 1u);
    EXPECT_EQ(EventNames(collector.Requests()[0].body).size(), 3u);
}

TEST(EventUploader, ACollectorThatIsNoWebAddressIsRefusedAtStartWithOneLine) {
    TempDir folder;
    engine::LogCapture log;
    // The refusal concerns the upload alone: the check still succeeds and events are stored, but
    // they stay unsent.
    AnalyticsService service(Uploading(folder.Path(), "file:///etc/passwd?token=secret"));
    ASSERT_EQ(sdk_tests::Check(service), sdk::DependencyStatus::Available);
    LogThree(service);
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    // Counted after logging and flushing, so a refused collector does not bring a warning per
    // batch.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find("secret"), std::string::npos) << "the address is not repeated";
    EXPECT_EQ(StoredAndSent(folder.Path()), std::make_pair(3, 0));
}

}  // namespace
